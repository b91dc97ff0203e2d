/*
 * Turns the import lines in a package article's description into filled rows. The text is split at
 * ";" into lines numbered from 1, counting skipped ones. Each line is parsed into an article id, a
 * quantity in hundredths and a kind, with catalogue and article looked up in the database. Valid
 * lines fill rows through the caller's callback. A faulty line is reported through the current
 * message pipe with its number and up to 99 of its characters, and reading goes on with the next
 * one.
 */
#include "calc/KaufArtikelImport.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/MsgPipe.h"
#include "base/StringFunctions.h"
#include "data/SqlCursor.h"
#include "platform/runtime/Scan.h"

namespace {

constexpr size_t kShownLineLength = 99;
// Only the first 12 characters after leading blanks are upper-cased and compared, and they must
// equal a name exactly. Any other text, including a name followed by blanks, gives kNormal.
constexpr size_t kKindCompared = 12;
// The index of each name is its row kind: 0 kNormal, 1 kTitel, 2 kAlternativ, 3 kBeiBedarf.
constexpr std::array<std::string_view, 4> kKindNames = {"NORMAL", "\xDC" "BERSCHRIFT", "ALTERNATIV", "BEI BEDARF"};

struct Line {
  int number = 0;
  std::string_view text;
  bool terminated = false;  // ended by ";"
};

void Report(const char* problem, const Line& line) {
  const std::string_view shown = line.text.substr(0, kShownLineLength);
  // The problem text is shown after the line's number and text.
  CTMsgPipeHandler::GetCurrent().Error("Zeile %d: %s\n%s", line.number, shown, std::string_view(problem));
}

std::optional<int32_t> FindCatalogue(std::string_view name) {
  CSqlCursor cursor("QVLeistungsverzeichnisse", "lvID");
  if (!cursor.SelectFirst("QVLeistungsverzeichnisse.lvID", "QVLeistungsverzeichnisse.lvName = ?",
                          {std::string(name)}, "QVLeistungsverzeichnisse.lvID"))
    return std::nullopt;
  return cursor.GetLong(1);
}

std::optional<int32_t> FindArtikel(std::string_view number, int32_t lvId) {
  CSqlCursor cursor("QVArtikel", "artikelID");
  if (!cursor.SelectFirst("QVArtikel.artikelID", "QVArtikel.Artikelnummer = ? AND QVArtikel.lvID = ?",
                          {std::string(number), int64_t{lvId}}, "QVArtikel.artikelID"))
    return std::nullopt;
  return cursor.GetLong(1);
}

// Digits, one decimal point and blanks, in hundredths rounded half away from zero.
std::optional<int32_t> ReadQuantity(std::string_view text) {
  // Signs, commas and letters reject the quantity before scanning; "2.5 " gives 250.
  if (text.find_first_not_of("0123456789. ") != std::string_view::npos) return std::nullopt;
  int64_t hundredths = 0;
  const qv::ScanResult scanned = qv::ScanFixed(text, hundredths, 2, {.skipBlanks = true});
  // A value above INT32_MAX is refused rather than cut down.
  if (!scanned.ok || scanned.overflow || hundredths > INT32_MAX) return std::nullopt;
  // Only blanks may follow the scanned number.
  if (text.substr(scanned.end).find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
  return static_cast<int32_t>(hundredths);
}

// The kind's name, upper-cased and compared on its first characters; 0 for any other.
int32_t ReadKind(std::string_view text) {
  // The min keeps an all-blank text from giving an out-of-range prefix.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  std::string name(text.substr(0, kKindCompared));
  ToUpperUmlautN(name.data(), name.size());
  const auto found = std::find(kKindNames.begin(), kKindNames.end(), name);
  return found == kKindNames.end() ? CKaufArtikel::kNormal : static_cast<int32_t>(found - kKindNames.begin());
}

struct Parsed {
  int32_t artikelId = 0;
  int32_t anzahl = 0;
  int32_t postenTyp = 0;
};

// The line's article, quantity and kind; shows what is wrong and answers none.
std::optional<Parsed> ParseLine(const Line& line, int32_t lvId) {
  std::string_view rest = line.text;
  // An "@name:" prefix picks the catalogue for this line only, because lvId is a copy. Without a
  // colon the whole rest is the name and rest becomes empty, so a found catalogue still ends in
  // the missing-article report.
  if (rest.starts_with('@')) {
    const size_t colon = std::min(rest.find(':'), rest.size());
    const std::optional<int32_t> catalogue = FindCatalogue(rest.substr(1, colon - 1));
    if (!catalogue) {
      Report("Leistungsverzeichnis nicht gefunden!\nZeile wird ignoriert!", line);
      return std::nullopt;
    }
    lvId = *catalogue;
    rest.remove_prefix(std::min(colon + 1, rest.size()));
  }
  // The article number is the text up to the first comma, passed on as it stands, blanks included.
  const size_t numberEnd = rest.find(',');
  if (numberEnd == std::string_view::npos) {
    Report("Kein Artikel angegeben!\nZeile wird ignoriert!", line);
    return std::nullopt;
  }
  Parsed parsed;
  const std::optional<int32_t> article = FindArtikel(rest.substr(0, numberEnd), lvId);
  if (!article) {
    Report("Falsches Format oder Artikel nicht gefunden!\nZeile wird ignoriert!", line);
    return std::nullopt;
  }
  parsed.artikelId = *article;
  rest.remove_prefix(numberEnd + 1);
  const size_t quantityEnd = rest.find(',');
  if (quantityEnd == std::string_view::npos) {
    Report("Falsches Format!\nZeile wird ignoriert!", line);
    return std::nullopt;
  }
  const std::optional<int32_t> quantity = ReadQuantity(rest.substr(0, quantityEnd));
  // The kind is all of the line after the second comma.
  const std::string_view kind = rest.substr(quantityEnd + 1);
  // A decimal comma ("1,5") would leave its decimals in front of the kind.
  if (!quantity || kind.find(',') != std::string_view::npos) {
    const std::string_view shown = line.text.substr(0, kShownLineLength);
    CTMsgPipeHandler::GetCurrent().Error("Zeile: %d: %s\nKeine Anzahl", line.number, shown);
    return std::nullopt;
  }
  // This check runs after the article and quantity are parsed, so an unterminated line with a
  // wrong article reports the article error.
  if (!line.terminated) {
    Report("Falsches Format!\nZeile wird ignoriert!", line);
    return std::nullopt;
  }
  parsed.anzahl = *quantity;
  parsed.postenTyp = ReadKind(kind);
  return parsed;
}

void Fill(CKaufArtikel& row, const Parsed& parsed) {
  // The id was just found by FindArtikel.
  row.SetArtikel(parsed.artikelId);
  row.anzahl = parsed.anzahl;
  row.postenTyp = parsed.postenTyp;
  // Kinds other than kNormal carry no amounts: purchase price, net total and purchase total become
  // 0 euro, while the catalogue unit price set by SetArtikel stays.
  if (row.postenTyp != CKaufArtikel::kNormal) {
    row.einkaufspreis = row.netto = row.materialanteil = CBetrag(0, CBetrag::kEuro);
    return;
  }
  row.ComputeNetto();
  row.ComputeMaterial();
}

}  // namespace

int ReadKaufArtikelImport(const CString& description, int32_t lvId, CKaufArtikel& first,
                          const std::function<CKaufArtikel&(const CKaufArtikel& previous)>& newRow) {
  const std::string_view text = description;
  CKaufArtikel* filled = nullptr;
  int count = 0;
  Line line;
  for (size_t at = 0; at < text.size();) {
    // A last line without ";" runs to the end of the text.
    const size_t end = std::min(text.find(';', at), text.size());
    line.number++;
    line.text = text.substr(at, end - at);
    line.terminated = end < text.size();
    at = end + 1;
    // Exactly one CRLF, LF or CR after the ";" is skipped. Further blank lines stay part of the
    // next line's text.
    if (text.substr(std::min(at, text.size())).starts_with("\r\n")) at += 2;
    else if (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    // Only an unterminated, blank remainder ends the reading. A blank line ended by ";" still goes
    // to ParseLine and is reported.
    if (!line.terminated && line.text.find_first_not_of(" \r\n\t") == std::string_view::npos) break;
    const std::optional<Parsed> parsed = ParseLine(line, lvId);
    if (!parsed) continue;
    // The first valid line fills first. Each later one asks newRow for a row, handing it the row
    // filled last, so the caller can number positions from it. Skipped lines never call newRow.
    CKaufArtikel& row = filled ? newRow(*filled) : first;
    Fill(row, *parsed);
    filled = &row;
    // The count is of filled rows, not of lines read.
    ++count;
  }
  return count;
}
