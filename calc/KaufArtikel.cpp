/*
 * Builds a purchased-article row from a cursor on the joined article tables, keeps its unit price,
 * net total and purchase total consistent, and writes it back to QVKaufArtikel. Quantity and
 * discount are plain integers in hundredths, while amounts are CBetrag values in hundredths with a
 * currency. The row constructor derives the unit and purchase prices back from the stored totals,
 * then the Compute methods rebuild the totals from them. Save recalculates the stored total from
 * the unit price by itself but writes materialanteil as it stands, so ComputeMaterial has to run
 * after any change to quantity or purchase price.
 */
#include "calc/KaufArtikel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "calc/LVWaehrung.h"
#include "data/SqlCursor.h"
#include "platform/runtime/Scan.h"

namespace {

// Held as a double so that std::clamp can limit the double hundredths that FromHundredths
// receives.
constexpr double kMaxHundredths = static_cast<double>(CBetrag::kMaxHundredths);

// A two-decimal number column in hundredths; 0 for a text that is no number.
int32_t ReadHundredths(const CSqlCursor& row, int column) {
  int64_t value = 0;
  const CString text = row.GetColumnText(column);
  // Two decimals are scanned, so a column text of 2.50 gives 250.
  if (!qv::ScanFixed(std::string_view(text), value, 2, {.skipBlanks = true}).ok) return 0;
  // A value beyond the int32_t range saturates at its limit instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Money from a computed number of hundredths, held within the amounts' limit.
CBetrag FromHundredths(double hundredths, int32_t currency) {
  // The value is clamped before llround, which rounds half away from zero, so 1234.5 hundredths
  // becomes 1235.
  return CBetrag(std::llround(std::clamp(hundredths, -kMaxHundredths, kMaxHundredths)), currency);
}

qv::DbParam Decimal(int64_t hundredths) { return qv::DbDecimal{hundredths}; }

}  // namespace

CBetrag TimesAnzahl(const CBetrag& amount, int32_t anzahl) {
  // For example, 12.00 with anzahl 250 gives 12.00 × 2.5 = 30.00.
  return anzahl == 0 ? amount : amount * (anzahl / 100.0);
}

const char* const CKaufArtikel::kLoadTable =
    "(QVArtikel INNER JOIN QVKaufArtikel ON QVArtikel.artikelID = QVKaufArtikel.ArtikelID)";
// The row constructor reads these columns by their 1-based place in this list, from ID at 1 to
// Materialanteil at 16. Reordering or inserting a column means changing those indexes too.
const char* const CKaufArtikel::kLoadColumns =
    "QVKaufArtikel.ID, QVKaufArtikel.ArtikelID, QVArtikel.lvID, RechPosition, Anzahl, RechnungsText, Gesamtpreis, "
    "Rabatt, postenTyp, QVArtikel.Bezeichnung, QVArtikel.Beschreibung, QVArtikel.Einzelpreis, QVArtikel.Konto, "
    "QVArtikel.Artikelnummer, QVArtikel.Einkaufspreis, QVKaufArtikel.Materialanteil";

CKaufArtikel::CKaufArtikel() = default;

CKaufArtikel::CKaufArtikel(const CSqlCursor& row)
    : rowId(row.GetLong(1)),
      artikelId(row.GetLong(2)),
      lvId(row.GetLong(3)),
      artikelNummer(row.GetColumnText(14)),
      position(row.GetColumnText(4)),
      anzahl(ReadHundredths(row, 5)),
      rabatt(ReadHundredths(row, 8)),
      rechnungsText(row.GetColumnText(6)),
      postenTyp(row.GetLong(9)),
      bezeichnung(row.GetColumnText(10)),
      beschreibung(row.GetColumnText(11)),
      konto(row.GetLong(13)) {
  // The stored totals are in the catalogue's currency, like its prices.
  const bool euro = IsEuroLV(lvId);
  gesamtpreis = row.GetColumnBetrag(7, euro);
  lvPreis = row.GetColumnBetrag(12, euro);
  materialanteil = row.GetColumnBetrag(16, euro);
  const double menge = anzahl / 100.0;
  // A stored Materialanteil of 0 counts as none: the purchase price then comes from the catalogue
  // and the total is computed from it. Otherwise the price is derived back from the total, so
  // 30.00 at anzahl 250 gives 12.00.
  if (materialanteil.GetAmount() == 0) {
    einkaufspreis = row.GetColumnBetrag(15, euro);
    ComputeMaterial();
  } else {
    einkaufspreis = anzahl == 0 ? materialanteil : materialanteil / menge;
  }
  // The unit price is derived from the stored total, the inverse of TimesAnzahl: 30.00 at anzahl
  // 250 gives 12.00, and at quantity 0 the total is the price.
  einzelpreis = anzahl == 0 ? gesamtpreis : gesamtpreis / menge;
  // The net total is not stored, so it is always recomputed from the unit price, quantity and
  // discount.
  ComputeNetto();
}

bool CKaufArtikel::SetArtikel(int32_t id) {
  // When the id is the same, no database read happens, so prices already edited on the row stay as
  // they are.
  if (id == artikelId) return true;
  CSqlCursor cursor("QVArtikel", "artikelID");
  if (!cursor.SelectById("Bezeichnung, Beschreibung, lvID, Einzelpreis, Einkaufspreis, Artikelnummer, Konto", id))
    return false;
  artikelId = id;
  bezeichnung = cursor.GetColumnText(1);
  beschreibung = cursor.GetColumnText(2);
  lvId = cursor.GetLong(3);
  const bool euro = IsEuroLV(lvId);
  lvPreis = cursor.GetColumnBetrag(4, euro);
  // The unit price is reset to the catalogue price and converted to euro, while lvPreis stays in
  // the catalogue's currency for the comparison shown in the grid.
  einzelpreis = lvPreis;
  einzelpreis.ToEuro();
  einkaufspreis = cursor.GetColumnBetrag(5, euro);
  artikelNummer = cursor.GetColumnText(6);
  konto = cursor.GetLong(7);
  return true;
}

CString CKaufArtikel::GetRechnungsText(bool firstLine) const {
  std::string text{std::string_view(rechnungsText)};
  if (text.empty()) {
    text = std::string_view(bezeichnung);
    if (!firstLine && !beschreibung.IsEmpty()) text += "\r\n" + std::string(std::string_view(beschreibung));
  }
  // When there is no line break, find_first_of gives npos and min keeps the whole text.
  // "Abc\r\nDef" gives "Abc".
  if (firstLine) text.resize(std::min(text.find_first_of("\r\n"), text.size()));
  return CString(std::move(text));
}

bool CKaufArtikel::SetRechnungsText(const CString& text, bool firstLine) {
  // A text equal to the default is not copied, so the row keeps following the catalogue article's
  // name. With firstLine set, only the first line is compared.
  if (text == GetRechnungsText(firstLine)) return false;
  rechnungsText = text;
  return true;
}

CString CKaufArtikel::NextPosition(const CString& previous) {
  const std::string position = previous.IsEmpty() ? "0" : std::string(std::string_view(previous));
  // Only the item after the last dot is counted up. Everything in front of it is kept as it is.
  const size_t dot = position.rfind('.');
  const size_t start = dot == std::string::npos ? 0 : dot + 1;
  const std::string_view last = std::string_view(position).substr(start);
  int64_t number = 0;
  if (last.empty() || !std::isdigit(static_cast<unsigned char>(last[0])) ||
      qv::ScanInteger(last, number).overflow)
    return CString(position);
  std::string digits = std::to_string(number + 1);
  // Written back with at least the former width of its digits: 1.09 gives 1.10.
  size_t width = 0;
  while (width < last.size() && std::isdigit(static_cast<unsigned char>(last[width]))) ++width;
  // For example, "1.009" gives number 9, digits "10" and width 3, so the result is "1.010".
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return CString(position.substr(0, start) + digits);
}

void CKaufArtikel::ComputeNetto() {
  // The gross amount is in whole currency units: 12.00 (1200) at anzahl 250 gives 30.0.
  const double brutto = einzelpreis.GetAmount() / 100.0 * anzahl / 100.0;
  // The discount is in hundredths of a percent, so the result is hundredths of currency, rounded.
  // At 30.0 and rabatt 1000 (10 %), 30.0 × 1000 / 100 = 300, which is 3.00; netto then becomes
  // 27.00.
  const double rabattBetrag = std::round(brutto * rabatt / 100.0);
  netto = FromHundredths((brutto - rabattBetrag / 100.0) * 100.0, einzelpreis.GetCurrency());
}

void CKaufArtikel::ComputeEinzelpreis() {
  // A net total of 0 leaves the unit price as it is.
  if (netto.GetAmount() == 0) return;
  // At 100 % nothing is left to divide: the price stays and the total follows it.
  if (rabatt >= 10000) {
    ComputeNetto();
    return;
  }
  // This inverts ComputeNetto. Netto 27.00 at 10 % gives 27 / 90 × 10000 = 3000 hundredths before
  // discount; at anzahl 250 that becomes 3000 / 250 × 100 = 1200, so 12.00.
  double vorRabatt = netto.GetAmount() / 100.0 / (100.0 - rabatt / 100.0) * 10000.0;
  // At quantity 0 the total before discount becomes the unit price, matching TimesAnzahl.
  if (anzahl != 0) vorRabatt = vorRabatt / anzahl * 100.0;
  einzelpreis = FromHundredths(vorRabatt, netto.GetCurrency());
}

void CKaufArtikel::ComputeMaterial() { materialanteil = TimesAnzahl(einkaufspreis, anzahl); }

bool CKaufArtikel::Save(int32_t auftragId, int32_t ansatz, bool forceInsert) {
  // The stored total is rebuilt from the unit price on every save. It is the amount before
  // discount, converted to the catalogue's currency. The purchase total is converted on a copy, so
  // the row's amounts keep their currency in memory.
  gesamtpreis = TimesAnzahl(einzelpreis, anzahl);
  ToLVCurrency(gesamtpreis, lvId);
  CBetrag material = materialanteil;
  ToLVCurrency(material, lvId);
  // The order of these parameters follows the placeholders of both statements. The UPDATE adds the
  // ID as its last parameter.
  qv::DbParams params{int64_t{artikelId},        std::string(std::string_view(position)),
                      Decimal(anzahl),           Decimal(gesamtpreis.GetAmount()),
                      Decimal(rabatt),           int64_t{postenTyp},
                      std::string(std::string_view(rechnungsText)), int64_t{auftragId},
                      int64_t{ansatz},           Decimal(material.GetAmount())};
  CSqlCursor cursor("QVKaufArtikel", "ID");
  if (forceInsert || rowId == 0) {
    const int64_t id = cursor.InsertReturningId(
        "INSERT INTO QVKaufArtikel (ArtikelID, RechPosition, Anzahl, Gesamtpreis, Rabatt, postenTyp, RechnungsText, "
        "Auftrag, RechnungsAnsatz, Materialanteil) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        params);
    // An id that is not positive or does not fit int32_t leaves rowId at 0, so Save reports
    // failure and a later Save inserts again.
    rowId = id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : 0;
    return rowId != 0;
  }
  params.emplace_back(int64_t{rowId});
  return cursor.Execute(
      "UPDATE QVKaufArtikel SET ArtikelID = ?, RechPosition = ?, Anzahl = ?, Gesamtpreis = ?, Rabatt = ?, "
      "postenTyp = ?, RechnungsText = ?, Auftrag = ?, RechnungsAnsatz = ?, Materialanteil = ? WHERE ID = ?",
      params);
}

bool CKaufArtikel::Delete() const {
  // A row that was never stored counts as deleted, so the caller can drop it from its list.
  if (rowId == 0) return true;
  return CSqlCursor("QVKaufArtikel", "ID").DeleteById(rowId);
}
