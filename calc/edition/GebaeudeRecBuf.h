#pragma once
// CGebaeudeRecBuf: the ten building rows of a building-survey block as table records,
// read and written in place in the dialog's record. Where the edition keeps main
// buildings, a row with buildings or a value has at least one. The invoice texts of the rows (field 146) are kept here
// until the block is stored, so a discarded or failed store leaves the texts table as it
// was: new texts are inserted just before the store (and removed when it fails), changed
// and dropped ones are written after it.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "calc/TBTabelleDialog.h"
#include "calc/edition/PositionRecords.h"
#include "platform/mfc/String.h"

namespace edition4 {

class CGebaeudeRecBuf : public CTBTabelleRecordBuffer {
 public:
  // Field ids of the newest edition's table columns, in column order.
  static constexpr int32_t kFieldAnzahl = 141;
  static constexpr int32_t kFieldHauptgebaeude = 142;
  static constexpr int32_t kFieldWert = 143;
  static constexpr int32_t kFieldAnzahl2 = 144;
  static constexpr int32_t kFieldAnzahl3 = 145;
  static constexpr int32_t kFieldText = 146;
  static constexpr int kRows = static_cast<int>(gebaeudeEinmessung_t::kRows);

  CGebaeudeRecBuf(CWnd& dialog, CPositionRecord& record, const GebaeudeLayout& layout = kNewestGebaeudeLayout);

  int32_t GetRecordCount() override { return kRows; }
  int ReadRecord(int32_t row) override;
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override;
  // The row's text goes, the rows below move up and the last row becomes empty.
  int OnDeleteRecord(int32_t row) override;
  // The rows from the index move down and the row at the index is empty; when the last
  // row has buildings the user is asked first (-1: declined, nothing changed).
  int InsertRow(int32_t row) override;
  // A new block: one building of the order's building value, when it has one.
  void PresetFirstRow() override;

  // A row with buildings or a value and no main building gets one (where there are any).
  void ApplyMainBuildingRule();
  // The record was loaded: the rows' texts come from their ids.
  void LoadTexts();
  const CString& GetText(size_t row) const { return texts_[row]; }

  // Before the store: each new text is inserted and its id written into the row; a row
  // whose text was emptied loses its id. False when an insert failed (the texts inserted
  // so far are removed again); `failedRow` names the row.
  bool InsertNewTexts(size_t& failedRow);
  // The store failed: the texts inserted for it are removed and their rows lose the ids.
  void RemoveNewTexts();
  // The store succeeded: changed texts are rewritten and dropped ones deleted.
  void ApplyTextChanges();
  // The block was deleted: every text it held goes.
  void DeleteStoredTexts();

 private:
  bool HasData(size_t row) const;
  // The row field of a numeric column.
  bool NumberField(int32_t fieldId, gebaeudeEinmessung_t::RowField& field) const;
  int32_t TextId(size_t row) const;
  void SetTextId(size_t row, int32_t id);
  void CopyRow(size_t from, size_t to);
  void ClearRow(size_t row);
  // A text that was stored under the row's id goes with the row.
  void DropText(size_t row);

  CPositionRecord& record_;
  GebaeudeLayout layout_;
  int32_t current_ = -1;
  std::array<CString, gebaeudeEinmessung_t::kRows> texts_;
  // The texts as stored, by id, and the stored ids whose rows went.
  std::map<int32_t, CString> stored_;
  std::vector<int32_t> dropped_;
  std::vector<int32_t> inserted_;
};

}  // namespace edition4
