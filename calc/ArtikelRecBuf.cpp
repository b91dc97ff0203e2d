/*
 * Loads the articles of one catalogue from the database, sorted by article number. It serves their
 * fields to the table for the row that ReadRecord chose, and deletes an article in the database
 * before dropping its row.
 */
#include "calc/ArtikelRecBuf.h"

#include <string>

#include "data/SqlCursor.h"
#include "platform/mfc/Exception.h"

size_t CArtikelRecBuf::Load(int32_t lvId) {
  articles_.clear();
  lvId_ = lvId;
  current_ = -1;
  CSqlCursor cursor("QVArtikel", "artikelID");
  if (cursor.Select(CLVArtikel::kColumns, "lvID = ?", {int64_t{lvId}}, "Artikelnummer"))
    while (cursor.MoveNext() == SQL_OK) articles_.push_back(CLVArtikel::FromCursor(cursor));
  Reset();
  return articles_.size();
}

int CArtikelRecBuf::ReadRecord(int32_t record) {
  // Any index is accepted here; GetFieldValue throws for one outside the list.
  current_ = record;
  return 0;
}

int CArtikelRecBuf::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (current_ < 0 || static_cast<size_t>(current_) >= articles_.size()) AfxThrowInvalidArgException();
  const CLVArtikel& article = articles_[static_cast<size_t>(current_)];
  switch (fieldId) {
    case kFieldNummer:
      value.SetText(article.nummer);
      return 0;
    case kFieldBezeichnung:
      value.SetText(article.bezeichnung);
      return 0;
    case kFieldEinzelpreis:
      // Both prices go to the table as formatted text, not as numbers.
      value.SetText(article.einzelpreis.Format());
      return 0;
    case kFieldKonto:
      value.SetLong(article.konto);
      return 0;
    case kFieldEinkaufspreis:
      value.SetText(article.einkaufspreis.Format());
      return 0;
    default:
      return -1;
  }
}

int CArtikelRecBuf::OnDeleteRecord(int32_t record) {
  if (record < 0 || static_cast<size_t>(record) >= articles_.size()) return -1;
  CSqlCursor cursor("QVArtikel", "artikelID");
  // When the database delete fails, the row stays in the list and -1 is returned.
  if (!DeleteArtikel(cursor, articles_[static_cast<size_t>(record)].artikelId)) return -1;
  articles_.erase(articles_.begin() + record);
  return 0;
}
