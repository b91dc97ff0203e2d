/*
 * Connects the purchased-article list to a record-buffer grid. The grid selects a row with
 * ReadRecord and reads its cells through GetFieldValue; edits arrive through OnBeginEdit,
 * OnFieldChanged, WriteRecord, OnInsertRecord and OnDeleteRecord. current_ is the row being read
 * for display, separate from the edit record that GetEditRecord gives. An edit changes the row,
 * recomputes its totals, writes the dependent cells back with StoreValue and refreshes the sums
 * and row through the optional KaufArtikelAnzeige. Only deletions reach the database at once;
 * everything else waits for SaveRows.
 */
#include "calc/KaufArtikelRecBuf.h"

#include <memory>
#include <string>

#include "calc/FieldSigns.h"
#include "calc/KaufArtikelImport.h"
#include "engine/AnsatzKopf.h"
#include "engine/EngineServices.h"

namespace {

CBetrag InEuro(CBetrag amount) {
  amount.ToEuro();
  return amount;
}

// An amount typed without its currency is euro.
bool ParseAmount(const CString& text, CBetrag& amount) {
  // Parsing is first tried on the text as typed, then with " EUR" appended, so a bare number
  // parses as euro.
  return amount.Parse(text) || amount.Parse(std::string(std::string_view(text)) + " EUR");
}

int32_t Hundredths(const CFeldInhalt& value) {
  // An empty cell or a value that is not fixed-point gives 0.
  if (value.IsEmpty()) return 0;
  try {
    return value.GetFixpunkt();
  } catch (const CFeldInhalt::TypeMismatch&) {
    return 0;
  }
}

CString Vergleich(const CKaufArtikel& row) {
  // Gives "=" when the prices are equal. Otherwise it gives ">" when the catalogue price is
  // higher, "<" when it is lower, followed by the formatted catalogue price in parentheses.
  if (row.einzelpreis == row.lvPreis) return "=";
  return CString(std::string(row.lvPreis > row.einzelpreis ? ">" : "<") + " (" +
                 std::string(std::string_view(row.lvPreis.Format())) + ")");
}

}  // namespace

CKaufArtikelRecBuf::CKaufArtikelRecBuf(KaufArtikelAnzeige* anzeige, const CWnd& dialog)
    : anzeige_(anzeige), dialog_(dialog) {
  SetCapabilities(kCanAppend | kCanEdit | kCanInsert | kCanDelete);
}

int CKaufArtikelRecBuf::Load(int32_t auftragId, int32_t ansatz) {
  const int count = rows_.LoadForAnsatz(auftragId, ansatz);
  Reset();
  return count;
}

int CKaufArtikelRecBuf::ReadRecord(int32_t record) {
  if (record < 0 || record >= rows_.Count()) return -1;
  // Only the row is selected here; its cells are read later through GetFieldValue.
  current_ = record;
  return 0;
}

void CKaufArtikelRecBuf::FieldValue(const CKaufArtikel& row, int32_t fieldId, CFeldInhalt& value) {
  // Title rows show an empty text for every field id from kFieldAnzahl up.
  if (row.IsTitel() && fieldId >= kFieldAnzahl) {
    value.SetText("");
    return;
  }
  switch (fieldId) {
    case kFieldPosition: value.SetText(row.position); break;
    case kFieldArtikel:
      value.SetText(row.artikelNummer);
      // The key carries the article id, which OnFieldChanged compares to see whether the article
      // changed.
      value.SetKey(row.artikelId);
      break;
    case kFieldTyp: value.SetLong(row.postenTyp); break;
    case kFieldAnzahl: value.SetFixpunkt(row.anzahl); break;
    case kFieldRabatt: value.SetFixpunkt(row.rabatt); break;
    case kFieldEinzelpreis: value.SetText(row.einzelpreis.Format()); break;
    case kFieldVergleich: value.SetText(Vergleich(row)); break;
    case kFieldNetto: value.SetText(row.netto.Format()); break;
    case kFieldEinkaufspreis: value.SetText(row.einkaufspreis.Format()); break;
    // The yield is not stored; it is the net total minus the purchase total.
    case kFieldErtrag: value.SetText((row.netto - row.materialanteil).Format()); break;
    case kFieldMaterial: value.SetText(row.materialanteil.Format()); break;
    default: break;
  }
}

int CKaufArtikelRecBuf::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (current_ < 0 || current_ >= rows_.Count()) return -1;
  if (fieldId < kFieldPosition || fieldId > kFieldMaterial || fieldId == 146) return -1;
  FieldValue(rows_.At(current_), fieldId, value);
  return 0;
}

int CKaufArtikelRecBuf::GetFieldAccess(int32_t fieldId) {
  // Only title rows get an answer: 1 for the amount fields. Every field of any other row gets -1.
  if (current_ < 0 || current_ >= rows_.Count() || !rows_.At(current_).IsTitel()) return -1;
  switch (fieldId) {
    case kFieldAnzahl:
    case kFieldRabatt:
    case kFieldEinzelpreis:
    case kFieldNetto:
    case kFieldEinkaufspreis:
      return 1;
    default:
      return -1;
  }
}

CKaufArtikel* CKaufArtikelRecBuf::EditRow() {
  const int32_t record = GetEditRecord();
  // Gives null when the edit record is out of range, and OnFieldChanged then ignores the change.
  return record >= 0 && record < rows_.Count() ? &rows_.At(record) : nullptr;
}

CKaufArtikelRecBuf::Summen CKaufArtikelRecBuf::ComputeSums() const {
  Summen sums;
  for (int i = 0; i < rows_.Count(); ++i) {
    const CKaufArtikel& row = rows_.At(i);
    // Incomplete rows and every kind other than kNormal are left out. Each amount is converted to
    // euro before adding, so rows in different currencies sum correctly.
    if (!IsComplete(row) || row.postenTyp != CKaufArtikel::kNormal) continue;
    sums.netto = sums.netto + InEuro(row.netto);
    sums.ertrag = sums.ertrag + (InEuro(row.netto) - InEuro(row.materialanteil));
    sums.material = sums.material + InEuro(row.materialanteil);
  }
  return sums;
}

void CKaufArtikelRecBuf::ShowSums() {
  if (!anzeige_) return;
  const Summen sums = ComputeSums();
  anzeige_->ShowSums(sums.netto, sums.ertrag, sums.material);
}

void CKaufArtikelRecBuf::ShowRow(const CKaufArtikel& row) {
  if (anzeige_) anzeige_->ShowRow(row);
}

int CKaufArtikelRecBuf::OnBeginEdit(int32_t record) {
  if (record < 0 || record >= rows_.Count()) return -1;
  ShowSums();
  CKaufArtikel& row = rows_.At(record);
  // From here on the row's amounts are euro, including lvPreis, which Save does not write.
  row.einzelpreis.ToEuro();
  row.gesamtpreis.ToEuro();
  row.lvPreis.ToEuro();
  ShowRow(row);
  return 0;
}

int CKaufArtikelRecBuf::OnDeleteRecord(int32_t record) {
  if (record < 0 || record >= rows_.Count()) return -1;
  // A row the database still holds stays in the list.
  if (!rows_.At(record).Delete()) return -1;
  rows_.Remove(record);
  // Removing the last row calls SetArtikelAusgegeben(false).
  if (rows_.Count() == 0) SetArtikelAusgegeben(false);
  return 0;
}

int CKaufArtikelRecBuf::OnInsertRecord(int32_t record) {
  auto row = std::make_unique<CKaufArtikel>();
  // The position follows the row written last, set in WriteRecord, not the row at the insert
  // index; with none written yet it becomes "1".
  row->position = CKaufArtikel::NextPosition(lastPosition_);
  row->lvId = lvId_;
  ShowRow(*row);
  rows_.Insert(record, std::move(row));
  return 0;
}

void CKaufArtikelRecBuf::RefreshCells(const CKaufArtikel& row, std::initializer_list<int32_t> fields) {
  for (int32_t fieldId : fields) {
    CFeldInhalt value;
    FieldValue(row, fieldId, value);
    // Each cell is rebuilt with FieldValue, so title rows get the same empty text as when
    // displayed.
    StoreValue(fieldId, value);
  }
}

void CKaufArtikelRecBuf::ChooseArtikel(CKaufArtikel& row, int32_t artikelId) {
  // The row's own text is dropped even when the article turns out not to exist.
  row.rechnungsText.Empty();
  if (!row.SetArtikel(artikelId)) return;
  // A description containing "@" anywhere is read as import lines; any other article simply fills
  // this row.
  if (std::string_view(row.beschreibung).find('@') == std::string_view::npos) {
    row.ComputeNetto();
    row.ComputeMaterial();
    return;
  }
  // Import lines fill the row and add rows of their own behind the list.
  const CString package = row.beschreibung;
  // The first import line replaces this very row with its article. Later lines append rows whose
  // positions count on from the previous one. The reference to row stays valid while rows are
  // appended, because the vector holds pointers to rows that do not move.
  ReadKaufArtikelImport(package, row.lvId, row, [this](const CKaufArtikel& previous) -> CKaufArtikel& {
    auto added = std::make_unique<CKaufArtikel>();
    added->position = CKaufArtikel::NextPosition(previous.position);
    added->lvId = lvId_;
    CKaufArtikel& reference = *added;
    rows_.Append(std::move(added));
    return reference;
  });
}

int CKaufArtikelRecBuf::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  CKaufArtikel* row = EditRow();
  if (!row) return 0;
  switch (fieldId) {
    case kFieldPosition:
      row->position = value.GetText();
      return 0;
    case kFieldArtikel: {
      // The same article again changes nothing, so prices already edited on the row stay.
      if (value.GetKey() == row->artikelId) return 0;
      const int before = rows_.Count();
      ChooseArtikel(*row, value.GetKey());
      RefreshCells(*row, {kFieldEinzelpreis, kFieldVergleich, kFieldNetto, kFieldEinkaufspreis, kFieldErtrag,
                          kFieldMaterial});
      ShowSums();
      ShowRow(*row);
      // Only when the package added rows is the list re-sorted, placing them by position.
      if (rows_.Count() > before) SortRows();
      return 0;
    }
    case kFieldTyp:
      row->postenTyp = value.GetLong();
      return 0;
    case kFieldAnzahl:
      // If CellRefusedBelowZero refuses the value, the call returns -1 before the row is touched.
      if (CellRefusedBelowZero(dialog_, fieldId, Hundredths(value))) return -1;
      row->anzahl = Hundredths(value);
      // The quantity drives both the net total and the purchase total, so both are recomputed.
      row->ComputeNetto();
      row->ComputeMaterial();
      RefreshCells(*row, {kFieldNetto, kFieldEinkaufspreis, kFieldErtrag, kFieldMaterial});
      break;
    case kFieldRabatt:
      if (CellRefusedBelowZero(dialog_, fieldId, Hundredths(value))) return -1;
      row->rabatt = Hundredths(value);
      row->ComputeNetto();
      RefreshCells(*row, {kFieldVergleich, kFieldNetto, kFieldEinkaufspreis, kFieldErtrag});
      break;
    case kFieldEinzelpreis:
      // Text that does not parse returns 0 without recomputing anything or refreshing the sums.
      if (!ParseAmount(value.GetText(), row->einzelpreis)) return 0;
      row->ComputeNetto();
      RefreshCells(*row, {kFieldVergleich, kFieldNetto, kFieldEinkaufspreis, kFieldErtrag});
      break;
    case kFieldNetto:
      if (!ParseAmount(value.GetText(), row->netto)) return 0;
      // A typed net total sets the unit price; see ComputeEinzelpreis for the case of a full
      // discount.
      row->ComputeEinzelpreis();
      RefreshCells(*row, {kFieldEinzelpreis, kFieldVergleich, kFieldEinkaufspreis, kFieldErtrag});
      break;
    case kFieldEinkaufspreis:
      if (!ParseAmount(value.GetText(), row->einkaufspreis)) return 0;
      row->ComputeMaterial();
      RefreshCells(*row, {kFieldNetto, kFieldErtrag, kFieldMaterial});
      break;
    default:
      return 0;
  }
  // The sums are refreshed only by the cases that reach the end of the switch.
  ShowSums();
  return 0;
}

int CKaufArtikelRecBuf::WriteRecord(int32_t record, int /*changed*/) {
  if (record < 0 || record >= rows_.Count()) return -1;
  CKaufArtikel& row = rows_.At(record);
  // An incomplete row refuses the write with -1, so neither its text nor its position is taken.
  if (!IsComplete(row)) return -1;
  // The shown text becomes the row's own only when it differs from the default. GetKopfKurztext
  // decides whether only the first line is compared.
  if (anzeige_) row.SetRechnungsText(anzeige_->GetShownRechnungsText(), GetKopfKurztext());
  // This is the position the next inserted row counts on from.
  lastPosition_ = row.position;
  return 0;
}

std::vector<int> CKaufArtikelRecBuf::SaveRows(int32_t auftragId, int32_t ansatz) {
  std::vector<int> skipped;
  for (int i = 0; i < rows_.Count(); ++i) {
    CKaufArtikel& row = rows_.At(i);
    // Stored rows are updated and new ones inserted, and Save's result is not checked here.
    // Incomplete rows are not saved; their 1-based numbers are returned.
    if (IsComplete(row))
      row.Save(auftragId, ansatz, false);
    else
      skipped.push_back(i + 1);
  }
  return skipped;
}

void CKaufArtikelRecBuf::SortRows() {
  rows_.SortByPosition();
  // Reset follows the sort, since the grid's records now sit at other indexes.
  Reset();
}
