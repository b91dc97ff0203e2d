#include "engine/DocumentWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/DateFunctions.h"
#include "base/MsgPipe.h"
#include "base/NumberFunctions.h"
#include "base/PumpedWait.h"
#include "base/StringFunctions.h"
#include "data/DataSource.h"
#include "engine/AnsatzKopf.h"
#include "engine/BookingFile.h"
#include "engine/CreditLimit.h"
#include "engine/DocumentJob.h"
#include "engine/FibuKonten.h"
#include "engine/HostWindow.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/OutputSink.h"
#include "engine/PrintDialog.h"
#include "engine/ProcedureRunner.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "engine/VatProviders.h"
#include "engine/VzaRecord.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/system/FileBytes.h"
#include "base/Datum.h"

namespace {

constexpr int32_t kWaitStepMs = 1000;

struct ExchangeFiles {
  std::string rechnung = MakeTempFileName("rechnung");
  std::string buchung = MakeTempFileName("buchung");
  std::string rechlv = MakeTempFileName("RECHLV");
  std::string zusammen = MakeTempFileName("rechZusammen");
  // The host's reason, when it cannot book the document.
  std::string abgelehnt = MakeTempFileName("abgelehnt");
};

constexpr char kNotHandedOver[] = "Quovel ist nicht erreichbar. Das Dokument wurde nicht \xFC" "bergeben.";

// A link counts too: nothing of that name may be left.
bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(qv::Cp1252ToUtf8(path).c_str(), &info) == 0;
}

void Remove(const std::string& path) { ::unlink(qv::Cp1252ToUtf8(path).c_str()); }

// "rechnung" stays: the host takes it and the next document replaces it.
void RemoveCompanions(const ExchangeFiles& files) {
  Remove(files.buchung);
  Remove(files.rechlv);
  Remove(files.zusammen);
}

class JobScope {
 public:
  explicit JobScope(const DocumentJob& job) { SetDocumentJob(&job); }
  ~JobScope() { SetDocumentJob(nullptr); }
  JobScope(const JobScope&) = delete;
  JobScope& operator=(const JobScope&) = delete;
};

class AccountsScope {
 public:
  explicit AccountsScope(FibuKonten& konten) { SetCurrentFibuKonten(&konten); }
  ~AccountsScope() { SetCurrentFibuKonten(nullptr); }
  AccountsScope(const AccountsScope&) = delete;
  AccountsScope& operator=(const AccountsScope&) = delete;
};

CMsgPipeHandler& Pipe() { return CTMsgPipeHandler::GetCurrent(); }

// Asks while a companion of an unfinished document is left; false when the user stops.
bool ClearLeftovers(const ExchangeFiles& files) {
  while (Exists(files.buchung) || Exists(files.rechlv) || Exists(files.zusammen)) {
    if (!AskYes("Das Schreiben der vorigen Rechnung wurde (noch)\nnicht ordnungsgem\xE4\xDF beendet. Wollen Sie\n"
                "trotzdem fortsetzen"))
      return false;
    RemoveCompanions(files);
  }
  return true;
}

void SetDocumentVariables(int bearer, int32_t share, int64_t shareSum, int kind) {
  InitScriptVariables();
  SetScriptNumber('a', IsAmt() ? 1 : 0);
  SetScriptNumber('b', GetKopfUstArt());
  SetScriptNumber('c', IsAusf() ? 1 : 0);
  bool beginsWithB = false;
  SetScriptNumber('e', GetVe(beginsWithB) ? 1 : 0);
  SetScriptNumber('f', beginsWithB ? 1 : 0);
  SetScriptNumber('l', kind);
  SetScriptBetrag('n', IsVn() ? 1 : 0);
  // "DRUCKEN" reads the inverse of VN in b; the preview keeps the VAT choice there.
  SetScriptBetrag('b', IsVn() ? 0 : 1);
  SetScriptBetrag('t', share);
  SetScriptBetrag('u', shareSum);
  SetScriptNumber('x', bearer);
}

// Runs "DRUCKEN" into "rechnung"; false when the run failed (shown).
bool RunDrucken(const ExchangeFiles& files) {
  try {
    OpenScriptOutput(files.rechnung);
  } catch (const CScriptRunError& error) {
    FreeScriptVariables();
    ReportRunError(error);
    return false;
  }
  TemplateEnvironment& environment = GetTemplateEnvironment();
  environment.BeforeScriptRun();
  if (!RunScriptProcedureOrAbandon("DRUCKEN")) return false;
  environment.AfterScriptRun();
  std::string unused;
  try {
    CloseScriptOutput(unused);
  } catch (const CScriptRunError& error) {
    ReportRunError(error);
    return false;
  }
  return true;
}

bool Balances(int kind, const FibuKonten& konten) {
  if (kind > 3) return true;
  // A procedure that did not apply left no result.
  const ScriptWert result = PeekScriptValue(kResultVariable);
  const int64_t invoice = result.IsNumber() ? ToCents(result.number) : 0;
  const int64_t booked = konten.GetSumme();
  if (invoice == booked) return true;
  Pipe().Error("Rechnungsbetrag %.2lf \x80 ungleich FIBU-Betrag %.2lf \x80", static_cast<double>(invoice) / 100,
               static_cast<double>(booked) / 100);
  return false;
}

// The amount checked against the limit leaves out the VAT (-1) and the disbursements (-7).
bool PassesCreditLimit(const BookingDocument& document, const FibuKonten& konten, bool& asked) {
  const int64_t amount = konten.GetSumme() - konten.Konto(-1).betrag - konten.Konto(-7).betrag;
  if (CheckCreditLimit(document.kind, document.addressId, document.number, amount)) return true;
  asked = true;
  const CString name = GetKreditrahmenName(document.addressId);
  return AskYes("Achtung!\nDer Kostentr\xE4ger %s hat seinen\nKreditrahmen \xFC" "berschritten. Weiter?",
                static_cast<const char*>(name));
}

// The chosen prepayments not credited into another invoice are listed for the host.
void AddVzaRecords(const std::vector<CVzaRecord>& prepayments, BookingDocument& document) {
  for (const CVzaRecord& record : prepayments) {
    if (record.anderweitigAngerechnet) continue;
    document.vzaNetto += record.GetNetto();
    document.vzaUst += record.GetUst();
    document.vzaIds.push_back(record.rechnungId);
  }
}

enum class HostAnswer { kBooked, kRefused, kGone };

// The host deletes "buchung" once it has booked the document; when it cannot book it, it
// writes its reason into "abgelehnt" first.
HostAnswer WaitForBooking(HostWindow& host, const ExchangeFiles& files) {
  while (Exists(files.buchung)) {
    if (!host.Probe()) return HostAnswer::kGone;
    Pipe().StatusText("Warte auf Abschluss durch Quovel");
    PumpMessagesFor(kWaitStepMs);
    Pipe().StatusText("");
    PumpMessagesFor(kWaitStepMs);
  }
  return Exists(files.abgelehnt) ? HostAnswer::kRefused : HostAnswer::kBooked;
}

// Whether the host recorded the hand-over in the office database; nullopt when the
// database cannot tell. The question takes the office's write lock, so a recording the
// host had begun has ended, one way or the other, before it is asked.
std::optional<bool> IsHandOverRecorded(const std::string& kennung) {
  qv::DbSession* session = GetDbSession();
  if (!session || !session->Begin()) return std::nullopt;
  const auto rows = session->Execute("SELECT count(*) FROM QVUebergabe WHERE Kennung = ?", {kennung});
  session->Rollback();
  if (!rows || rows->rows.empty()) return std::nullopt;
  return rows->rows[0][0] != "0";
}

// The host ended while "buchung" was still there, before or after it booked the document.
bool AfterHostEnded(const ExchangeFiles& files, const std::string& kennung) {
  const std::optional<bool> booked = IsHandOverRecorded(kennung);
  RemoveCompanions(files);
  if (booked == true) {
    Pipe().Warning("Quovel hat das Dokument gebucht und ist seitdem nicht mehr erreichbar.");
    return true;
  }
  if (booked == false)
    Pipe().Error(kNotHandedOver);
  else
    Pipe().Error("Quovel ist nicht mehr erreichbar. Ob das Dokument gebucht wurde, ist nicht bekannt: bitte pr\xFC"
                 "fen Sie es in Quovel, bevor Sie es noch einmal schreiben.");
  return false;
}

// The reason the host gave, its first line.
void ShowRefusal(const ExchangeFiles& files) {
  std::string reason;
  qv::ReadFileBytes(files.abgelehnt, reason);
  Remove(files.abgelehnt);
  reason.resize(std::min(reason.find_first_of("\r\n"), reason.size()));
  Pipe().Error("Quovel konnte das Dokument nicht buchen: %s\nDas Dokument wurde nicht \xFC" "bergeben.", reason);
}

// Posts the document to the host and waits for its answer. "Not handed over" is said only
// when it is certain: no host, a host that did not take the message, a refusal, or a host
// that ended without having recorded the document.
bool HandOver(const ExchangeFiles& files, const std::string& kennung) {
  Remove(files.abgelehnt);  // an earlier document's
  HostWindow* host = GetHostWindow();
  if (!host || !host->Post(kMsgDocumentHandedOver, 1, 0, true)) {
    Pipe().Error(kNotHandedOver);
    RemoveCompanions(files);
    return false;
  }
  switch (WaitForBooking(*host, files)) {
    case HostAnswer::kBooked:
      return true;
    case HostAnswer::kRefused:
      ShowRefusal(files);
      RemoveCompanions(files);
      return false;
    case HostAnswer::kGone:
      break;
  }
  return AfterHostEnded(files, kennung);
}

void Withdraw(const ExchangeFiles& files, bool creditAsked) {
  RemoveCompanions(files);
  HostWindow* host = GetHostWindow();
  if (!creditAsked && host) host->Post(kMsgDocumentHandedOver, 0, 0, false);
}

// Runs the procedure, checks it and writes "buchung"; then hands it over or withdraws it.
bool WriteAndHandOver(const ExchangeFiles& files, BookingDocument& document, FibuKonten& konten, int bearer) {
  bool creditAsked = false;
  bool written = false;
  if (konten.IsOk()) {
    document.kennung = NewHandOverId();
    SetDocumentVariables(bearer, document.shareNumerator, document.shareDenominator, document.kind);
    written = RunDrucken(files) && Balances(document.kind, konten) &&
              PassesCreditLimit(document, konten, creditAsked) && WriteBookingFile(files.buchung, document, konten);
  }
  const bool booked = written && HandOver(files, document.kennung);
  if (!written) Withdraw(files, creditAsked);
  FreeScriptVariables();
  return booked;
}

// Today's date cannot be stored after 2027: a document dated today would carry none.
bool HasDate(uint16_t date) {
  if (date != 0) return true;
  const qv::LocalDate today = qv::ClockToday();
  Pipe().Error("Das heutige Datum %s liegt nach dem 31.12.2027 und kann nicht gespeichert werden",
               qv::Format("%02d.%02d.%04d", today.day, today.month, today.year));
  return false;
}

}  // namespace

int WriteInvoiceForBearer(int bearer, int64_t shareSum, bool oldUstRate, int kind, bool preview) {
  // A negative share would bend every bearer's part of the split.
  if (const int negative = ErsterNegativerAnteil(); negative != 0) {
    Pipe().Error("Kostentr\xE4ger %d: %s! Bitte \xE4ndern Sie die Aufteilung!", negative, kTextNegativerAnteil);
    return 0;
  }
  const ExchangeFiles files;
  DocumentJob job;
  job.kind = kind;
  job.preview = preview;
  const JobScope jobScope(job);
  std::vector<CVzaRecord>& prepayments = GetVzaListe();
  prepayments.clear();

  PrintDialog* dialog = GetPrintDialog();
  if (!dialog) return 0;
  int earlierPartials = 0;
  const PrintDialogAnswer answer = dialog->Run({DocumentTitle(kind), bearer, preview, kind}, prepayments, earlierPartials);
  if (answer.result != 1 || answer.bearer < 1) return 0;
  bearer = answer.bearer;

  BookingDocument document;
  document.kind = kind;
  document.preview = preview;
  document.oldUstRate = oldUstRate;
  document.ustSatz = GetUstSatz();
  document.earlierPartials = earlierPartials;
  document.addressId = GetKostentraegerAdresse(bearer);
  document.number = answer.numberText.empty() ? 0 : StringToLong(answer.numberText);
  document.replacedId = answer.replacedId;
  document.date = answer.date;
  document.intermediateAddress = answer.intermediateAddress != 0;
  if (!HasDate(document.date) || !ClearLeftovers(files)) return 0;

  const int32_t share = GetKostentraegerAnteil(bearer);
  if (share == 0) {
    Pipe().Error("Der Kostentr\xE4ger hat keinen Anteil am Rechnungsbetrag! Bitte \xE4ndern Sie die Aufteilung!");
    return 0;
  }
  document.shareNumerator = share;
  document.shareDenominator = shareSum;
  AddVzaRecords(prepayments, document);

  bool booked = false;
  {
    FibuKonten konten(share, shareSum, true, SumKostentraegerAnteileVor(bearer));
    const AccountsScope accountsScope(konten);
    booked = WriteAndHandOver(files, document, konten, bearer);
  }
  if (!booked) return 0;
  if (GetKopfAbrechnenBis() == 0 && document.number != 0 && (kind == 0 || kind == 2))
    SetKopfAbrechnenBis(Today());
  // None was left before the document (ClearLeftovers): only those its output made can be.
  for (const std::string* companion : {&files.rechlv, &files.zusammen})
    if (ScriptOutputMadeFile(*companion)) Remove(*companion);
  return bearer;
}

int RenderAnsatzAnzeige(CString& text) {
  // The revenue kinds tell which amounts VAT is charged on, as in the document.
  FibuKonten konten(1, 1, true);
  const AccountsScope accountsScope(konten);
  std::string rendered;
  OpenScriptOutput("STRING:");
  InitScriptVariables();
  SetScriptNumber('a', IsAmt() ? 1 : 0);
  SetScriptNumber('b', GetKopfUstArt());
  SetScriptNumber('c', IsAusf() ? 1 : 0);
  SetScriptNumber('l', -1);
  SetScriptNumber('x', 0);
  TemplateEnvironment& environment = GetTemplateEnvironment();
  environment.BeforeScriptRun();
  if (RunScriptProcedureOrAbandon("ANZEIGEN")) {
    environment.AfterScriptRun();
    FreeScriptVariables();
    CloseScriptOutput(rendered);
  }
  text = CString(rendered);
  return 1;
}
