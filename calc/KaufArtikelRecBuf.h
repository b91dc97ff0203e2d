#pragma once
// CKaufArtikelRecBuf: the purchased articles of the calculation as the rows of the
// purchased-articles table. It owns the rows; what it shows beside the table (the sums and
// the current row's catalogue price, catalogue and invoice text) goes through the
// KaufArtikelAnzeige its dialog implements. A quantity or discount below zero is refused by
// the signs of the dialog's form (calc/FieldSigns.h).

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "calc/KaufArtikelListe.h"
#include "forms/UIRecordBuffer.h"

class CWnd;

// What the buffer shows outside the table, and the invoice text the user edits there.
class KaufArtikelAnzeige {
 public:
  virtual ~KaufArtikelAnzeige() = default;
  // Net totals, net totals less purchase totals, purchase totals; all euro.
  virtual void ShowSums(const CBetrag& netto, const CBetrag& ertrag, const CBetrag& material) = 0;
  virtual void ShowRow(const CKaufArtikel& row) = 0;
  virtual CString GetShownRechnungsText() = 0;
};

class CKaufArtikelRecBuf : public CUIRecordBuffer {
 public:
  static constexpr int32_t kFieldPosition = 141;
  static constexpr int32_t kFieldArtikel = 142;
  static constexpr int32_t kFieldTyp = 143;
  static constexpr int32_t kFieldAnzahl = 144;
  static constexpr int32_t kFieldRabatt = 145;
  static constexpr int32_t kFieldEinzelpreis = 147;
  static constexpr int32_t kFieldVergleich = 148;
  static constexpr int32_t kFieldNetto = 149;
  static constexpr int32_t kFieldEinkaufspreis = 150;
  static constexpr int32_t kFieldErtrag = 151;
  static constexpr int32_t kFieldMaterial = 152;

  struct Summen {
    CBetrag netto{0, CBetrag::kEuro};
    CBetrag ertrag{0, CBetrag::kEuro};
    CBetrag material{0, CBetrag::kEuro};
  };

  // Null: nothing is shown outside the table. The dialog's form decides the signs.
  CKaufArtikelRecBuf(KaufArtikelAnzeige* anzeige, const CWnd& dialog);

  // The rows of the order's calculation; their number, -1 when the database refused.
  int Load(int32_t auftragId, int32_t ansatz);
  CKaufArtikelListe& GetRows() { return rows_; }
  // The catalogue of new rows.
  void SetCurrentLV(int32_t lvId) { lvId_ = lvId; }

  int32_t GetRecordCount() override { return rows_.Count(); }
  int ReadRecord(int32_t record) override;
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  int GetFieldAccess(int32_t fieldId) override;
  int OnBeginEdit(int32_t record) override;
  int OnDeleteRecord(int32_t record) override;
  int OnInsertRecord(int32_t record) override;
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override;
  int WriteRecord(int32_t record, int changed) override;

  // Over the article rows (kind 0 with position and article), in euro.
  Summen ComputeSums() const;
  // Saves every row with a position and an article; answers the (1-based) numbers of the
  // rows left out.
  std::vector<int> SaveRows(int32_t auftragId, int32_t ansatz);
  // Sorts the rows by position and shows them again.
  void SortRows();

 private:
  static bool IsComplete(const CKaufArtikel& row) { return !row.position.IsEmpty() && row.artikelId > 0; }
  static void FieldValue(const CKaufArtikel& row, int32_t fieldId, CFeldInhalt& value);
  CKaufArtikel* EditRow();
  // Gives the table the edited row's new values of the fields.
  void RefreshCells(const CKaufArtikel& row, std::initializer_list<int32_t> fields);
  void ShowSums();
  void ShowRow(const CKaufArtikel& row);
  // Takes the article chosen in the row, with the articles of its import lines.
  void ChooseArtikel(CKaufArtikel& row, int32_t artikelId);

  CKaufArtikelListe rows_;
  KaufArtikelAnzeige* anzeige_;
  const CWnd& dialog_;
  CString lastPosition_;
  int32_t lvId_ = 0;
  int32_t current_ = -1;
};
