#pragma once
// CGebaeudeAbsteckRecBuf: the ten rows of a building setting-out block as table records,
// read and written in place in the dialog's record. The rows' invoice texts (field 144)
// are written only with the block (CRowTexts). Rows that move lose their word +6.

#include <cstdint>

#include "calc/TBTabelleDialog.h"
#include "editions/common/RowTexts.h"
#include "editions/first/PositionRecords.h"

namespace edition1 {

class CGebaeudeAbsteckRecBuf : public CTBTabelleRecordBuffer, public editions::CRowTexts {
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

 private:
  bool HasData(size_t row) const;
  void MoveRow(size_t from, size_t to);
  void ClearRow(size_t row);

  gebaeudeAbsteckung_t& record_;
  int32_t current_ = -1;
};

}  // namespace edition1
