/*
 * Owns the rows in a vector and keeps a window of the rows under the current title, from titel_ +
 * 1 up to titelEnde_. Every change to the rows resets the window with SetTitel(-1), which for -1
 * makes it run from row 0 to the first title. Only FindTitelIndex makes a title current;
 * TitelArtikelIndex then reads inside that window. Loading, saving and deleting go straight to
 * QVKaufArtikel.
 */
#include "calc/KaufArtikelListe.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/ItemList.h"
#include "data/SqlCursor.h"

void CKaufArtikelListe::SetTitel(int index) {
  titel_ = index;
  // For rows [T, a, b, T, c], SetTitel(0) gives titelEnde_ 3, so TitelArtikelIndex gives 1 for 0,
  // 2 for 1 and -1 for 2.
  titelEnde_ = index + 1;
  while (titelEnde_ < Count() && !At(titelEnde_).IsTitel()) ++titelEnde_;
}

int CKaufArtikelListe::LoadForAnsatz(int32_t auftragId, int32_t ansatz) {
  rows_.clear();
  SetTitel(-1);
  CSqlCursor cursor(CKaufArtikel::kLoadTable);
  if (!cursor.Select(CKaufArtikel::kLoadColumns, "QVKaufArtikel.Auftrag = ? AND QVKaufArtikel.RechnungsAnsatz = ?",
                     {int64_t{auftragId}, int64_t{ansatz}}, "QVKaufArtikel.ID"))
    return -1;
  int32_t result = SQL_OK;
  while ((result = cursor.MoveNext()) == SQL_OK) rows_.push_back(std::make_unique<CKaufArtikel>(cursor));
  // The window is recomputed for the loaded rows, even when reading failed part way.
  SetTitel(-1);
  // A negative result means reading failed. The rows read so far stay in the list unsorted.
  if (result < 0) return -1;
  SortByPosition();
  return Count();
}

void CKaufArtikelListe::Append(std::unique_ptr<CKaufArtikel> row) {
  rows_.push_back(std::move(row));
  SetTitel(-1);
}

void CKaufArtikelListe::Insert(int index, std::unique_ptr<CKaufArtikel> row) {
  // The clamp puts a negative index at the front and one beyond the count at the end.
  rows_.insert(rows_.begin() + std::clamp(index, 0, Count()), std::move(row));
  SetTitel(-1);
}

std::unique_ptr<CKaufArtikel> CKaufArtikelListe::Remove(int i) {
  std::unique_ptr<CKaufArtikel> row = std::move(rows_[static_cast<size_t>(i)]);
  rows_.erase(rows_.begin() + i);
  SetTitel(-1);
  return row;
}

int CKaufArtikelListe::FindTitelIndex(int n) {
  for (int i = 0; i < Count(); ++i) {
    // n is counted down only on titles, so n = 1 finds the second title.
    if (At(i).IsTitel() && n-- == 0) {
      SetTitel(i);
      return i;
    }
  }
  return -1;
}

CKaufArtikel* CKaufArtikelListe::FindTitel(int n) {
  const int i = FindTitelIndex(n);
  return i < 0 ? nullptr : &At(i);
}

int CKaufArtikelListe::TitelArtikelIndex(int i) const {
  const int index = titel_ + 1 + i;
  // A negative i gives -1, as does any index at or past the window's end.
  return i >= 0 && index < titelEnde_ ? index : -1;
}

CKaufArtikel* CKaufArtikelListe::GetTitelArtikel(int i) {
  const int index = TitelArtikelIndex(i);
  return index < 0 ? nullptr : &At(index);
}

bool CKaufArtikelListe::SaveAll(int32_t auftragId, int32_t ansatz) {
  // all_of stops at the first failure, so later rows stay unsaved. forceInsert makes each row a
  // new insert with a new id.
  return std::all_of(rows_.begin(), rows_.end(),
                     [&](const std::unique_ptr<CKaufArtikel>& row) { return row->Save(auftragId, ansatz, true); });
}

bool CKaufArtikelListe::AnzahlNurEins() const {
  return std::none_of(rows_.begin(), rows_.end(), [](const std::unique_ptr<CKaufArtikel>& row) {
    // Title rows never break the condition; a normal row breaks it at any quantity other than 100,
    // which is 1.00.
    return row->postenTyp == CKaufArtikel::kAlternativ || row->postenTyp == CKaufArtikel::kBeiBedarf ||
           (row->postenTyp == CKaufArtikel::kNormal && row->anzahl != 100);
  });
}

void CKaufArtikelListe::SortByPosition(int from, int to) {
  // A range of fewer than two rows or one outside the list leaves the order unchanged.
  if (from < 0 || to >= Count() || to - from < 1) return;
  std::stable_sort(rows_.begin() + from, rows_.begin() + to + 1,
                   [](const std::unique_ptr<CKaufArtikel>& a, const std::unique_ptr<CKaufArtikel>& b) {
                     return CompareItemsNumeric(a->position, b->position, ".") < 0;
                   });
  SetTitel(-1);
}

bool DeleteKaufArtikel(int32_t auftragId, int32_t ansatz) {
  CSqlCursor cursor("QVKaufArtikel", "ID");
  if (ansatz > 0)
    return cursor.DeleteWhere("Auftrag = ? AND RechnungsAnsatz = ?", {int64_t{auftragId}, int64_t{ansatz}});
  return cursor.DeleteWhere("Auftrag = ?", {int64_t{auftragId}});
}
