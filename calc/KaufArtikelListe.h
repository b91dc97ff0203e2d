#pragma once
// CKaufArtikelListe: the purchased articles of one calculation, in position order. It owns
// its rows and remembers the title found last, so the rows under it can be walked.

#include <cstdint>
#include <memory>
#include <vector>

#include "calc/KaufArtikel.h"

class CKaufArtikelListe {
 public:
  // Replaces the rows with those stored for the order and calculation, sorted; answers
  // their number, -1 when the database refused.
  int LoadForAnsatz(int32_t auftragId, int32_t ansatz);

  int Count() const { return static_cast<int>(rows_.size()); }
  CKaufArtikel& At(int i) { return *rows_[static_cast<size_t>(i)]; }
  const CKaufArtikel& At(int i) const { return *rows_[static_cast<size_t>(i)]; }
  void Append(std::unique_ptr<CKaufArtikel> row);
  // At the index (the end when it is beyond); the current title is forgotten.
  void Insert(int index, std::unique_ptr<CKaufArtikel> row);
  // Takes the row out of the list and hands it over.
  std::unique_ptr<CKaufArtikel> Remove(int i);

  // The index of the n-th title (0-based), which becomes the current one; -1 when there
  // are fewer titles.
  int FindTitelIndex(int n);
  CKaufArtikel* FindTitel(int n);
  // The index of the i-th row after the current title (from the start without one); -1 at
  // the next title or the end.
  int TitelArtikelIndex(int i) const;
  CKaufArtikel* GetTitelArtikel(int i);

  // Inserts every row anew; false at the first failure.
  bool SaveAll(int32_t auftragId, int32_t ansatz);
  // No alternative or on-demand rows, and every article row of quantity 1.00.
  bool AnzahlNurEins() const;
  // Sorts the rows from..to (inclusive) by position, item by item; equal positions keep
  // their order.
  void SortByPosition(int from, int to);
  void SortByPosition() { SortByPosition(0, Count() - 1); }

 private:
  // Makes the row the current title (-1: none) and finds where its rows end.
  void SetTitel(int index);

  std::vector<std::unique_ptr<CKaufArtikel>> rows_;
  int titel_ = -1;
  int titelEnde_ = 0;  // the next title after the current one, or the count
};

// Deletes the order's purchased articles: of one calculation, or of all when ansatz <= 0.
bool DeleteKaufArtikel(int32_t auftragId, int32_t ansatz);
