/*
 * Reads, writes and deletes catalogue articles in QVArtikel. Values builds one parameter list in
 * the column order of both SQL statements, and Save chooses between update and insert by whether
 * the article already has an id. Amounts are created and read in the currency IsEuroLV reports for
 * the article's catalogue.
 */
#include "calc/LVArtikel.h"

#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "calc/LVWaehrung.h"
#include "data/LogicalFile.h"
#include "data/SqlCursor.h"
#include "platform/system/Path.h"

namespace {

constexpr int32_t kArtikelDatei = 18;

// The order must match both the UPDATE's SET list and the INSERT's column list; Save appends
// artikelId for the UPDATE's WHERE.
qv::DbParams Values(const CLVArtikel& article) {
  return {int64_t{article.lvId},
          std::string(article.nummer.GetString()),
          std::string(article.bezeichnung.GetString()),
          std::string(article.beschreibung.GetString()),
          qv::DbDecimal{article.einzelpreis.GetAmount()},
          int64_t{article.konto},
          qv::DbDecimal{article.einkaufspreis.GetAmount()}};
}

}  // namespace

CLVArtikel::CLVArtikel(int32_t lvId) : lvId(lvId) {
  // A catalogue that is not found counts as DM, so its new article gets DM prices.
  const int32_t currency = IsEuroLV(lvId) ? CBetrag::kEuro : CBetrag::kDM;
  einzelpreis = CBetrag(0, currency);
  einkaufspreis = CBetrag(0, currency);
}

CLVArtikel CLVArtikel::FromCursor(const CSqlCursor& cursor) {
  CLVArtikel article;
  article.lvId = cursor.GetLong(1);
  article.artikelId = cursor.GetLong(2);
  article.nummer = cursor.GetColumnText(3);
  article.bezeichnung = cursor.GetColumnText(4);
  article.beschreibung = cursor.GetColumnText(5);
  // Both prices use the flag of the catalogue read in column 1, so lvId must be set before the
  // amounts are read.
  const bool euro = IsEuroLV(article.lvId);
  article.einzelpreis = cursor.GetColumnBetrag(6, euro);
  article.konto = cursor.GetLong(7);
  article.einkaufspreis = cursor.GetColumnBetrag(8, euro);
  return article;
}

bool CLVArtikel::Save() {
  CSqlCursor cursor;
  qv::DbParams params = Values(*this);
  // Id 0 marks an article that has not been stored yet.
  if (artikelId != 0) {
    params.emplace_back(int64_t{artikelId});
    return cursor.Execute(
        "UPDATE QVArtikel SET lvID = ?, Artikelnummer = ?, Bezeichnung = ?, Beschreibung = ?, Einzelpreis = ?, "
        "Konto = ?, Einkaufspreis = ? WHERE artikelID = ?",
        params);
  }
  const int64_t id = cursor.InsertReturningId(
      "INSERT INTO QVArtikel (lvID, Artikelnummer, Bezeichnung, Beschreibung, Einzelpreis, Konto, Einkaufspreis) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      params);
  // A refused insert returns 0, so the article stays new and the next Save inserts it again.
  artikelId = static_cast<int32_t>(id);
  return id != 0;
}

bool DeleteArtikel(CSqlCursor& cursor, int32_t artikelId) {
  const int32_t result = cursor.ExecuteCommand("DELETE FROM QVArtikel WHERE artikelID = ?", {int64_t{artikelId}});
  // An article that stored calculations still use gets its own message and is not passed to
  // CheckResult.
  if (result == SQL_CONSTRAINT_VIOLATION) {
    CTMsgPipeHandler::GetCurrent().Error(
        "Kann nicht gel\xF6scht werden; Artikel wird in bestehenden Ans\xE4tzen benutzt!");
    return false;
  }
  // Only a CheckResult of 0 counts as deleted.
  return cursor.CheckResult(result, true) == 0;
}

std::string GetArtikelDateiName() {
  const std::string path = GetLogicalFilePath(kArtikelDatei);
  // Only the name part of the path is answered.
  if (path.empty()) FatalError(30346, "Artikeldatei existiert nicht");
  return qv::SplitPath(path).name;
}
