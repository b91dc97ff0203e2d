#pragma once
// CGebaeudeRecBuf: the ten rows of a building table block (survey or setting-out) as table
// records, read and written in place in the dialog's record. Where the edition keeps main
// buildings, a row with buildings or a value has at least one. The invoice texts of the
// rows (the last column) are written only with the block (CRowTexts). A row field no
// column shows is cleared when its row moves.

#include <cstdint>

#include "calc/TBTabelleDialog.h"
#include "editions/common/PositionLayout.h"
#include "editions/common/RowTexts.h"

namespace editions {

class CGebaeudeRecBuf : public CTBTabelleRecordBuffer, public CRowTexts {
 public:
  // Field ids of the 2018 edition's table columns, in column order.
  static constexpr int32_t kFieldAnzahl = 141;
  static constexpr int32_t kFieldHauptgebaeude = 142;
  static constexpr int32_t kFieldWert = 143;
  static constexpr int32_t kFieldAnzahl2 = 144;
  static constexpr int32_t kFieldAnzahl3 = 145;
  static constexpr int32_t kFieldText = 146;
  static constexpr int kRows = static_cast<int>(GebaeudeLayout::kRows);

  CGebaeudeRecBuf(CWnd& dialog, CPositionRecord& record, const GebaeudeLayout& layout);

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
 private:
  bool HasData(size_t row) const;
  // The row field has a table column.
  bool HasColumn(GebaeudeLayout::RowField field) const;
  // The row field of a numeric column.
  bool NumberField(int32_t fieldId, GebaeudeLayout::RowField& field) const;
  void CopyRow(size_t from, size_t to);
  void ClearRow(size_t row);

  const CWnd& dialog_;
  CPositionRecord& record_;
  GebaeudeLayout layout_;
  int32_t current_ = -1;
};

}  // namespace editions
