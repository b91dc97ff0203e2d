/*
 * Writes the booking file that hands a document over to the host: one KEY=VALUE line per item,
 * ended with CR LF, and each value cut to 255 bytes. WriteBookingFile writes to a temporary file
 * beside the target, fills it through BookingWriter (the edition line, the number format, the
 * form, WriteLines' header and document lines, the script's extra lines and the booking amounts),
 * and renames it into place only when every step worked. BookingWriter collects all text and
 * writes it in one Flush, and the closing line records the byte count before it. BookingExtraFault
 * checks a script-set name and value against the file's own names and limits before they can be
 * added, and NewHandOverId makes the document id.
 */
#include "engine/BookingFile.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "base/Datum.h"
#include "base/DateFunctions.h"
#include "base/MsgPipe.h"
#include "base/SystemFunctions.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/FibuKonten.h"
#include "engine/InstallationFile.h"
#include "engine/OutputSink.h"
#include "engine/ScriptVariable.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"

namespace {

// Every value is cut to this many bytes in BookingWriter::Line; names are not cut there.
constexpr size_t kMaxValue = 255;

// The names of the file's lines, the one an article list adds among them; the file's own
// lines that begin with "__" are reserved with every name of that beginning.
constexpr std::array<std::string_view, 29> kFileKeys{
    "KO",           "EURO_BUCHUNG",    "ART",       "\xD6RF",          "FORMULAR",     "AUFTRAG",
    "ADRESSE",      "ABSCHNITT",       "ABSCHNITTBIS", "ANTEIL_ZAEHLER", "ANTEIL_NENNER", "ANTEILIGE_ANTEILE",
    "RECHNR",       "LRECH",           "ANSATZ",    "RECHNUNGSANLAGE", "ABRECHVON",    "ABRECHBIS",
    "RECHDAT",      "UST_ALT",         "USTSATZ",   "IST_VZA_NETTO",   "EURO",         "VORANSICHT",
    "ADR_ZWISCHEN", "ABSCHLAGSNUMMER", "VZA",       "BUCHUNG",         "ANZAHL_NUR_EINS"};

// CR, LF, Ctrl-Z and NUL end a line or the file for whoever reads it.
bool EndsALineOrTheFile(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\x1A\0", 4)) != std::string_view::npos;
}

// Collects the lines and writes them in one piece: a write per line cost more than the
// rest of a document.
class BookingWriter {
 public:
  explicit BookingWriter(CFile& file) : file_(file) {}
  // The value is taken by copy so that it can be cut in place without touching the caller's
  // string.
  void Line(std::string_view key, std::string value) {
    if (value.size() > kMaxValue) value.resize(kMaxValue);
    pending_ += key;
    pending_ += '=';
    pending_ += value;
    pending_ += "\r\n";
  }
  void Flag(std::string_view key, bool on) { Line(key, on ? "J" : "N"); }
  // The script's own lines, their values cut as the program's own.
  void Extras() {
    for (const auto& [key, value] : GetBookingExtras()) Line(key, value);
  }
  // The document's id, then the end mark with the number of bytes before it.
  void End(const std::string& kennung) {
    Line("__KENNUNG", kennung);
    // The count covers everything before the end line, including the __KENNUNG line; e.g. if 900
    // bytes are pending and nothing is flushed, the end line holds "900". End must come before the
    // last Flush, or that count misses the pending text.
    Line("__ENDE", std::to_string(written_ + pending_.size()));
  }
  void Flush() {
    file_.Write(pending_.data(), static_cast<UINT>(pending_.size()));
    written_ += pending_.size();
    pending_.clear();
  }

 private:
  CFile& file_;
  std::string pending_;
  size_t written_ = 0;
};

// %02d is only a minimum width, so a four-digit year prints in full.
std::string FourDigitDate(CDatum date) { return qv::Format("%02d.%02d.%02d", date.Day(), date.Month(), date.Year()); }

char FormLetter(int kind) {
  // Kinds 0 to 2 share one form letter that depends on the header's flag.
  if (kind <= 2) return GetKopfOeRF() ? '\xD6' : 'R';
  if (kind == 3) return 'A';
  return static_cast<char>(kind + 45);
}

// Whole cents shown with two decimals, e.g. 12345 gives "123.45EUR".
std::string Euro(int64_t cents) { return qv::Format("%.2fEUR", static_cast<double>(cents) / 100.0); }

void WriteLines(BookingWriter& out, const BookingDocument& document, const FibuKonten& konten, const CString& form) {
  out.Line("ART", DocumentKindName(document.kind));
  out.Flag("\xD6RF", GetKopfOeRF());
  out.Line("FORMULAR", std::string(static_cast<std::string_view>(form)));
  out.Line("AUFTRAG", qv::Format("%ld", static_cast<long>(GetAuftragId())));
  out.Line("ADRESSE", qv::Format("%ld", static_cast<long>(document.addressId)));
  out.Line("ABSCHNITT", qv::Format("%d", GetKopfAbschnittVon()));
  out.Line("ABSCHNITTBIS", qv::Format("%d", GetKopfAbschnittBis()));
  out.Line("ANTEIL_ZAEHLER", qv::Format("%ld", static_cast<long>(document.shareNumerator)));
  out.Line("ANTEIL_NENNER", qv::Format("%I64d", document.shareDenominator));
  out.Line("ANTEILIGE_ANTEILE", "0.00");
  // A document without a number gets an empty RECHNR line, and then no LRECH line.
  out.Line("RECHNR", document.number ? qv::Format("%ld", static_cast<long>(document.number)) : std::string());
  if (document.number && document.replacedId)
    out.Line("LRECH", qv::Format("%ld", static_cast<long>(document.replacedId)));
  out.Line("ANSATZ", qv::Format("%d", static_cast<int>(GetAnsatzNummer())));
  out.Line("RECHNUNGSANLAGE", "0");
  const uint16_t von = GetKopfAbrechnenVon();
  const uint16_t bis = GetKopfAbrechnenBis();
  // An empty billing start is written as a fixed start date, and an empty billing end as today.
  out.Line("ABRECHVON", von ? FourDigitDate(CDatum(von)) : std::string("01.01.2000"));
  out.Line("ABRECHBIS", FourDigitDate(CDatum(bis ? bis : Today())));
  out.Line("RECHDAT", FourDigitDate(CDatum(document.date)));
  out.Flag("UST_ALT", document.oldUstRate);
  // With no VAT kind in the header the rate is written as 0, whatever the document carries.
  out.Line("USTSATZ", qv::Format("%ld", static_cast<long>(GetKopfUstArt() != 0 ? document.ustSatz : 0)));
  out.Flag("IST_VZA_NETTO", IsVn());
  out.Flag("EURO", GetKopfEuro());
  out.Flag("VORANSICHT", document.preview);
  out.Flag("ADR_ZWISCHEN", document.intermediateAddress);
  // Only kind 2 gets a partial-invoice number, counted from the earlier ones, e.g. 2 earlier
  // partials give 3.
  if (document.kind == 2) out.Line("ABSCHLAGSNUMMER", qv::Format("%d", document.earlierPartials + 1));
  out.Extras();
  out.Line("__PF_VZA_NETTO", Euro(document.vzaNetto));
  out.Line("__PF_VZA_UST", Euro(document.vzaUst));
  for (int32_t id : document.vzaIds) out.Line("VZA", qv::Format("%ld", static_cast<long>(id)));
  // Every account from kFirst to kLast is visited; account 0 and accounts with a zero amount write
  // no line.
  for (int32_t account = FibuKonten::kFirst; account <= FibuKonten::kLast; ++account) {
    const int32_t amount = konten.Konto(account).betrag;
    if (account == 0 || amount == 0) continue;
    out.Line("BUCHUNG", qv::Format("%d,", account) + Euro(amount));
  }
}

}  // namespace

const char* DocumentKindName(int kind) {
  static constexpr const char* kNames[] = {"Schlu\xDFrechnung", "Nebenrechnung", "Abschlagsrechnung",
                                           "Angebot", "Auftragsbest\xE4tigung", "Lieferschein"};
  // Any kind outside 0..5 gets the general name.
  return kind >= 0 && kind < 6 ? kNames[kind] : "Dokument";
}

// Checks in a fixed order and returns the first fault as text for the user; an empty string means
// the pair may be added. extrasBefore is the number of extras already set.
std::string BookingExtraFault(std::string_view key, std::string_view value, size_t extrasBefore) {
  if (key.empty() || key.find('=') != std::string_view::npos || EndsALineOrTheFile(key))
    return "$SVVAR: Der Name darf nicht leer sein und weder \"=\" noch einen Zeilenumbruch, ein Dateiende-Zeichen "
           "(Strg+Z) oder ein Nullzeichen enthalten";
  // Compared without regard to case in code page 1252, so a name that differs from a file name
  // only in case is refused too.
  const bool reserved = key.starts_with("__") || std::ranges::any_of(kFileKeys, [&](std::string_view own) {
                          return qv::EqualNoCase1252(key, own);
                        });
  if (reserved)
    return qv::Format("$SVVAR: \"%s\" ist ein Name der Buchungsdatei selbst (wie jeder Name, der mit \"__\" beginnt) "
                      "und kann nicht gesetzt werden",
                      key);
  if (key.size() > kMaxBookingExtraName)
    return qv::Format("$SVVAR: Der Name ist %u Zeichen lang; die Buchungsdatei fasst Namen von h\xF6""chstens %u Zeichen",
                      static_cast<unsigned>(key.size()), static_cast<unsigned>(kMaxBookingExtraName));
  if (EndsALineOrTheFile(value))
    return qv::Format("$SVVAR: Der Wert von \"%s\" enth\xE4lt einen Zeilenumbruch, ein Dateiende-Zeichen (Strg+Z) oder "
                      "ein Nullzeichen und kann so nicht in die Buchungsdatei geschrieben werden",
                      key);
  if (extrasBefore >= kMaxBookingExtras)
    return qv::Format("$SVVAR: Die Buchungsdatei fasst h\xF6""chstens %u Angaben der Vorlage; \"%s\" w\xE4re eine weitere",
                      static_cast<unsigned>(kMaxBookingExtras), key);
  return {};
}

std::string NewHandOverId() {
  std::array<uint8_t, 16> bytes{};
  // Repeats until all 16 bytes are filled, since getrandom may return fewer bytes than asked or a
  // negative value; those attempts add nothing.
  for (size_t got = 0; got < bytes.size();) {
    const ssize_t read = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (read > 0) got += static_cast<size_t>(read);
  }
  std::string id;
  // Two lowercase hex digits per byte give a 32-character id.
  for (const uint8_t byte : bytes) id += qv::Format("%02x", byte);
  return id;
}

bool WriteBookingFile(const std::string& path, const BookingDocument& document, const FibuKonten& konten) {
  // Written aside and renamed, so that the host never reads a file still being written.
  const std::string temporary = path + ".neu";
  // Names are held in code page 1252; the system calls get the UTF-8 form.
  const std::string native = qv::Cp1252ToUtf8(temporary);
  const auto fail = [&](std::string_view reason) {
    CTMsgPipeHandler::GetCurrent().Error("Create %s: %s", path.c_str(), reason);
    ::unlink(native.c_str());
    return false;
  };
  // Made new; one left from an attempt that broke off goes first (there is none as a rule,
  // so it is removed only when it is there).
  CFile file;
  bool opened = file.Open(temporary.c_str(), kExchangeFileMode);
  // Only an existing file is removed and opened again; any other open error fails at once.
  if (!opened && errno == EEXIST) {
    ::unlink(native.c_str());
    opened = file.Open(temporary.c_str(), kExchangeFileMode);
  }
  if (!opened) {
    CString reason;
    FormatSystemError(reason, errno);
    return fail(std::string_view(reason));
  }
  try {
    BookingWriter out(file);
    const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
    const CDatum ordinance(descriptor ? descriptor->ordinanceDate : 0);
    out.Line("KO", qv::Format("%s,%02d.%02d.%02d", descriptor ? descriptor->stateCode : "", ordinance.Day(),
                              ordinance.Month(), ordinance.Year() % 100));
    out.Line("EURO_BUCHUNG", "J");
    const std::string dezsep(static_cast<std::string_view>(GetInstallationString("DEZSEP")));
    const std::string dezpkt(static_cast<std::string_view>(GetInstallationString("DEZPKT")));
    // Builds the number format from the first character of each installation setting: with DEZSEP
    // "," and DEZPKT "." it becomes "%,V.%2N"; an empty DEZPKT falls back to '.', and an empty
    // DEZSEP leaves that place empty.
    out.Line("__koformat", "%" + dezsep.substr(0, 1) + "V" + (dezpkt.empty() ? '.' : dezpkt[0]) + "%2N");
    const CString form = GetFormularName(FormLetter(document.kind), true);
    // Without a form name the partial file is removed, and false is returned without writing a
    // message here.
    if (form.IsEmpty()) {
      file.Close();
      ::unlink(native.c_str());
      return false;
    }
    WriteLines(out, document, konten, form);
    out.End(document.kennung);
    out.Flush();
    file.Close();
  } catch (CFileException* e) {
    char reason[512] = "";
    e->GetErrorMessage(reason, sizeof reason);
    e->Delete();
    return fail(reason);
  }
  // The file becomes visible under its real name only now, after it has been closed.
  if (::rename(native.c_str(), qv::Cp1252ToUtf8(path).c_str()) != 0) {
    CString reason;
    FormatSystemError(reason, errno);
    return fail(std::string_view(reason));
  }
  return true;
}
