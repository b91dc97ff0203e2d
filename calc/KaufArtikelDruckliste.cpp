/*
 * Adapts CKaufArtikelListe to the engine's KaufArtikelPostenListe. Load reads the rows and builds
 * a parallel vector of their printed form, so printed_[i] describes rows_.At(i) as long as both
 * change together. Title lookups go through the row list, which keeps the current title, and the
 * index found there selects the printed entry. Amounts are converted to euro and texts are copied
 * as std::string.
 */
#include "calc/KaufArtikelDruckliste.h"

#include <memory>
#include <string>

namespace {

// Takes the amount by value, so the row's own amount keeps its currency.
int64_t Euro(CBetrag amount) {
  amount.ToEuro();
  return amount.GetAmount();
}

std::string Text(const CString& text) { return std::string(std::string_view(text)); }

KaufArtikelPosten Printed(const CKaufArtikel& row) {
  KaufArtikelPosten article;
  article.itemType = row.postenTyp;
  article.positionText = Text(row.position);
  article.articleNumber = Text(row.artikelNummer);
  article.description = Text(row.GetRechnungsText(false));
  article.shortText = Text(row.GetRechnungsText(true));
  article.quantity = row.anzahl;
  article.discount = row.rabatt;
  article.account = row.konto;
  // The printed unit price is the catalogue price, not the row's einzelpreis.
  article.unitPrice = Euro(row.lvPreis);
  article.totalPrice = Euro(row.gesamtpreis);
  return article;
}

}  // namespace

bool CKaufArtikelDruckliste::Load(int32_t auftragId, int32_t ansatz) {
  printed_.clear();
  // printed_ is cleared first, so a failed load leaves no printed rows.
  if (rows_.LoadForAnsatz(auftragId, ansatz) < 0) return false;
  printed_.reserve(static_cast<size_t>(rows_.Count()));
  for (int i = 0; i < rows_.Count(); ++i) printed_.push_back(Printed(rows_.At(i)));
  return true;
}

const KaufArtikelPosten* CKaufArtikelDruckliste::FindTitel(int n) {
  // FindTitelIndex also makes the title current, and GetTitelArtikel then walks the rows under it.
  const int index = rows_.FindTitelIndex(n);
  return index < 0 ? nullptr : &printed_[static_cast<size_t>(index)];
}

const KaufArtikelPosten* CKaufArtikelDruckliste::GetTitelArtikel(int i) const {
  const int index = rows_.TitelArtikelIndex(i);
  return index < 0 ? nullptr : &printed_[static_cast<size_t>(index)];
}

void CKaufArtikelDruckliste::InsertFront(const KaufArtikelPosten& article) {
  auto row = std::make_unique<CKaufArtikel>();
  row->postenTyp = article.itemType;
  row->position = CString(article.positionText);
  row->artikelNummer = CString(article.articleNumber);
  // Inserting at 0 also forgets the list's current title, while printed_ gets the entry at the
  // same index.
  rows_.Insert(0, std::move(row));
  printed_.insert(printed_.begin(), article);
}

void InstallKaufArtikelDruckliste() {
  // A function-local static: one list for the process, built on the first call and kept until
  // exit, whose address the engine keeps.
  static CKaufArtikelDruckliste list;
  SetKaufArtikelPostenListe(&list);
}
