#pragma once
// CKaufArtikel: one purchased article of a calculation, a row of "QVKaufArtikel" joined
// with its catalogue article, or a title row that groups the rows after it. Amounts read
// from the catalogue are in the catalogue's currency (euro or DM); the row's unit price is
// euro once it was taken from the catalogue or shown for editing. The stored total and
// purchase total are written in the catalogue's currency, so they load back unchanged.

#include <cstdint>

#include "base/Betrag.h"
#include "platform/mfc/String.h"

class CSqlCursor;

class CKaufArtikel {
 public:
  // Row kinds ("postenTyp").
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kTitel = 1;
  static constexpr int32_t kAlternativ = 2;
  static constexpr int32_t kBeiBedarf = 3;

  // The columns LoadForAnsatz selects for the row constructor.
  static const char* const kLoadColumns;
  static const char* const kLoadTable;

  // A new row: quantity 1.00, everything else empty or 0 euro.
  CKaufArtikel();
  // The current row of a cursor on kLoadTable with kLoadColumns.
  explicit CKaufArtikel(const CSqlCursor& row);

  // Takes the catalogue article when it is not the row's already; false when it is not
  // found (the row stays as it was).
  bool SetArtikel(int32_t artikelId);
  // The row's own text, else the catalogue article's name and, on a line of its own, its
  // description (when it has one); with firstLine only up to the first line break.
  CString GetRechnungsText(bool firstLine) const;
  // Keeps the text as the row's own only when it differs from what GetRechnungsText gives;
  // true when kept.
  bool SetRechnungsText(const CString& text, bool firstLine);

  // "1.9" gives "1.10", "1.09" "1.10", "" "1"; a last item that does not begin with a
  // digit is kept.
  static CString NextPosition(const CString& previous);

  // The net total from unit price, quantity and discount.
  void ComputeNetto();
  // The unit price from a typed net total; at a discount of 100 % or more the unit price
  // stays and the net total is computed from it.
  void ComputeEinzelpreis();
  // The purchase total from purchase price and quantity.
  void ComputeMaterial();

  // Inserts (when forced or not yet stored; the row gets its new id) or updates the row;
  // false when the database refused.
  bool Save(int32_t auftragId, int32_t ansatz, bool forceInsert);
  // Deletes the stored row; a row never stored has nothing to delete.
  bool Delete() const;

  bool IsTitel() const { return postenTyp == kTitel; }

  int32_t rowId = 0;  // "ID"; 0 until stored
  int32_t artikelId = 0;
  int32_t lvId = 0;
  CString artikelNummer;
  CString position;
  int32_t anzahl = 100;  // hundredths
  int32_t rabatt = 0;    // hundredths of a percent
  CString rechnungsText;
  CBetrag gesamtpreis{0, CBetrag::kEuro};  // unit price × quantity, before discount
  int32_t postenTyp = kNormal;
  CString bezeichnung;   // of the catalogue article
  CString beschreibung;  // of the catalogue article
  CBetrag lvPreis{0, CBetrag::kEuro};  // the catalogue article's unit price
  CBetrag einzelpreis{0, CBetrag::kEuro};
  int32_t konto = 0;
  CBetrag einkaufspreis{0, CBetrag::kEuro};
  CBetrag materialanteil{0, CBetrag::kEuro};  // purchase price × quantity
  CBetrag netto{0, CBetrag::kEuro};           // after discount
};

// The amount times the quantity in hundredths; the amount itself for quantity 0.
CBetrag TimesAnzahl(const CBetrag& amount, int32_t anzahl);
