#pragma once
// CGebaeudeAbsteckRecBuf: the ten rows of a building setting-out block as table records,
// read and written in place in the dialog's record. The rows' invoice texts (field 144)
// stay here until the block is stored, so a discarded or failed store leaves the texts
// table as it was. Rows that move lose their word +6.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "calc/TBTabelleDialog.h"
#include "editions/first/PositionRecords.h"
#include "platform/mfc/String.h"

namespace edition1 {

class CGebaeudeAbsteckRecBuf : public CTBTabelleRecordBuffer {
 public:
  // Field ids of the table's columns, in column order.
  static constexpr int32_t kFieldAnzahl = 141;
  static constexpr int32_t kFieldWert = 142;
  static constexpr int32_t kFieldWort8 = 143;
  static constexpr int32_t kFieldText = 144;
  static constexpr int kRows = static_cast<int>(gebaeudeAbsteckung_t::kRows);

  CGebaeudeAbsteckRecBuf(CWnd& dialog, gebaeudeAbsteckung_t& record);

  int32_t GetRecordCount() override { return kRows; }
  int ReadRecord(int32_t row) override;
  // Any other field id answers 1: no cell.
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override;
  // The row's text goes, the rows below move up and the last row becomes empty.
  int OnDeleteRecord(int32_t row) override;
  // The rows from the index move down and the row at the index is empty; when the last
  // row has a count the user is asked first (-1: declined, nothing changed).
  int InsertRow(int32_t row) override;
  // A new block: one building of the order's building value, no text, when the order has one.
  void PresetFirstRow() override;

  // The record was loaded: the rows' texts come from their ids.
  void LoadTexts();
  // Before the store: new texts are inserted and their ids written into the rows; emptied
  // texts lose their ids. False when an insert failed (undone); `failedRow` names the row.
  bool InsertNewTexts(size_t& failedRow);
  // The store failed: the texts inserted for it go again.
  void RemoveNewTexts();
  // The store succeeded: changed texts are rewritten and dropped ones deleted.
  void ApplyTextChanges();
  // The block was deleted: every text it held goes.
  void DeleteStoredTexts();

 private:
  bool HasData(size_t row) const;
  int32_t TextId(size_t row) const;
  void SetTextId(size_t row, int32_t id);
  void MoveRow(size_t from, size_t to);
  void ClearRow(size_t row);
  void DropText(size_t row);

  gebaeudeAbsteckung_t& record_;
  int32_t current_ = -1;
  std::array<CString, gebaeudeAbsteckung_t::kRows> texts_;
  // The texts as stored, by id; stored ids whose rows went; ids inserted for this store.
  std::map<int32_t, CString> stored_;
  std::vector<int32_t> dropped_;
  std::vector<int32_t> inserted_;
};

}  // namespace edition1
