#pragma once
// CLVArtikel: an article of a catalogue, a row of "QVArtikel". Its prices are held in the
// catalogue's currency. A new article has id 0 until it is saved; the id comes from the
// insert.

#include <cstdint>
#include <string>

#include "base/Betrag.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CSqlCursor;

class CLVArtikel : public CObject {
 public:
  // The columns an article is read from, in the order FromCursor expects.
  static constexpr const char* kColumns =
      "lvID, artikelID, Artikelnummer, Bezeichnung, Beschreibung, Einzelpreis, Konto, Einkaufspreis";

  // A new article of the catalogue: no id, empty texts, prices 0 in its currency.
  explicit CLVArtikel(int32_t lvId = 0);
  // The current row of a cursor that selected kColumns.
  static CLVArtikel FromCursor(const CSqlCursor& cursor);

  // Inserts a new article (which then takes its id) or updates a stored one; false when
  // the database refused (shown), and a refused insert leaves the id 0.
  bool Save();

  int32_t lvId = 0;
  int32_t artikelId = 0;
  CString nummer;
  CString bezeichnung;
  CString beschreibung;
  CBetrag einzelpreis;
  CBetrag einkaufspreis;
  int32_t konto = 0;
};

// Deletes the article; false when the database refused. An article that stored
// calculations use is refused with a message of its own.
bool DeleteArtikel(CSqlCursor& cursor, int32_t artikelId);

// The title of the article record file (logical file 18); ends the program when the file
// has no path.
std::string GetArtikelDateiName();
