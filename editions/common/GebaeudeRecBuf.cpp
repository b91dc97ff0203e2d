/*
 * Shows the ten building rows of a block as table records, read and written directly in the
 * dialog's position record; row texts go through CRowTexts, which holds them until the block is
 * stored. The table reads a cell in two steps: ReadRecord remembers the row, then GetFieldValue
 * fills each cell. Edits arrive through OnFieldChanged for the row in edit. Inserting or deleting
 * a row shifts every number field and text by one row with CopyRow and ClearRow.
 */
#include "editions/common/GebaeudeRecBuf.h"

#include "base/FeldInhalt.h"
#include "base/MsgPipe.h"
#include "calc/FieldSigns.h"
#include "engine/AuftragKontext.h"
#include "forms/UIInputError.h"

namespace editions {
namespace {

using R = GebaeudeLayout;

// The numeric row fields, in the order NumberField tries them; the text field is handled
// separately.
constexpr R::RowField kNumberFields[] = {R::kAnzahl, R::kWert, R::kAnzahl2, R::kAnzahl3, R::kHauptgebaeude};

// TextFields fills one text field per layout row, so both row counts must be equal.
static_assert(R::kRows == CRowTexts::kRows);

std::array<size_t, CRowTexts::kRows> TextFields(const GebaeudeLayout& layout) {
  std::array<size_t, CRowTexts::kRows> fields{};
  for (size_t row = 0; row < fields.size(); ++row) fields[row] = layout.Row(row, R::kText);
  return fields;
}

}  // namespace

CGebaeudeRecBuf::CGebaeudeRecBuf(CWnd& dialog, CPositionRecord& record, const GebaeudeLayout& layout)
    : CTBTabelleRecordBuffer(dialog),
      CRowTexts(record, TextFields(layout)),
      dialog_(dialog),
      record_(record),
      layout_(layout) {}

// A field id maps to a row field only when the layout shows that field in a column; the text
// column's id, or an id with no column, gives false.
bool CGebaeudeRecBuf::NumberField(int32_t fieldId, R::RowField& field) const {
  for (R::RowField candidate : kNumberFields) {
    if (!HasColumn(candidate) || layout_.FieldId(candidate) != fieldId) continue;
    field = candidate;
    return true;
  }
  return false;
}

bool CGebaeudeRecBuf::HasData(size_t row) const {
  return record_.IsFieldSet(layout_.Row(row, R::kAnzahl)) || record_.IsFieldSet(layout_.Row(row, R::kWert));
}

// Only remembers the row for the GetFieldValue calls that follow; -1 for a row outside 0 to kRows
// - 1.
int CGebaeudeRecBuf::ReadRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  current_ = row;
  return 0;
}

// Returns -1 before any ReadRecord and 1 for an id that is neither a numeric column nor the text
// column, otherwise 0; the value is filled only for a row with data, and numbers are narrowed to
// int32.
int CGebaeudeRecBuf::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (current_ < 0) return -1;
  const auto row = static_cast<size_t>(current_);
  R::RowField field{};
  const bool number = NumberField(fieldId, field);
  if (!number && fieldId != layout_.FieldId(R::kText)) return 1;
  if (!HasData(row)) return 0;  // an empty row shows empty cells
  if (number)
    value.SetLong(static_cast<int32_t>(record_.GetNumber(layout_.Row(row, field))));
  else
    value.SetText(GetText(row));
  return 0;
}

int CGebaeudeRecBuf::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  // The record in edit: painting reads other rows meanwhile.
  const int32_t edited = GetEditRecord();
  // An edit outside the rows is ignored and reported as success.
  if (edited < 0 || edited >= kRows) return 0;
  const auto row = static_cast<size_t>(edited);
  R::RowField field{};
  if (NumberField(fieldId, field)) {
    // A number the field cannot hold, or a count below zero, is refused as an input error.
    const int32_t number = value.GetLong();
    if (CellRefusedBelowZero(dialog_, fieldId, number)) return -1;
    // SetNumber refuses a number the field cannot hold; the cell then gets the out-of-range error
    // text and -1.
    if (!record_.SetNumber(layout_.Row(row, field), number)) {
      SetInputErrorText(kTextNumberOutOfRange);
      return -1;
    }
  } else if (fieldId == layout_.FieldId(R::kText)) {
    SetText(row, value.GetText());
  }
  // Every accepted change reapplies the rule, so a count entered in an empty row also gets one
  // main building.
  ApplyMainBuildingRule();
  return 0;
}

void CGebaeudeRecBuf::ApplyMainBuildingRule() {
  if (!layout_.HasMainBuildings()) return;
  // Only an unset main-building field gets 1; a value already entered is kept.
  for (size_t row = 0; row < R::kRows; ++row)
    if (HasData(row) && !record_.IsFieldSet(layout_.Row(row, R::kHauptgebaeude))) record_.SetNumber(layout_.Row(row, R::kHauptgebaeude), 1);
}

// A field belongs to this layout only below rowFields, and has a column only with a positive field
// id.
bool CGebaeudeRecBuf::HasColumn(R::RowField field) const { return field < layout_.rowFields && layout_.FieldId(field) > 0; }

// A field no column shows does not move with its row (the setting-out's word +6).
void CGebaeudeRecBuf::CopyRow(size_t from, size_t to) {
  // Fields beyond rowFields are left alone; a field with no column is set to 0 in the target
  // instead of being moved.
  for (R::RowField field : kNumberFields) {
    if (field >= layout_.rowFields) continue;
    record_.SetNumber(layout_.Row(to, field), HasColumn(field) ? record_.GetNumber(layout_.Row(from, field)) : 0);
  }
  MoveText(from, to);
}

void CGebaeudeRecBuf::ClearRow(size_t row) {
  for (R::RowField field : kNumberFields)
    if (field < layout_.rowFields) record_.SetNumber(layout_.Row(row, field), 0);
  ClearText(row);
}

// Deleting row 3 drops its text, copies rows 4 to 9 up one each (4 to 3, …, 9 to 8) and clears row
// 9.
int CGebaeudeRecBuf::OnDeleteRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  const auto first = static_cast<size_t>(row);
  DropText(first);
  for (size_t r = first; r + 1 < R::kRows; ++r) CopyRow(r + 1, r);
  ClearRow(R::kRows - 1);
  return 0;
}

int CGebaeudeRecBuf::InsertRow(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  constexpr size_t last = R::kRows - 1;
  // Only a set count in the last row prompts the user; the message names kRows, 10, as the row
  // that would be lost.
  if (record_.IsFieldSet(layout_.Row(last, R::kAnzahl)) && !AskYes("Beim Einf\xFCgen geht Zeile %d verloren, weiter", kRows))
    return -1;
  // The last row's text is dropped because the shift overwrites that row. Copying from the bottom
  // up moves each row before it is overwritten: inserting at 2 copies 8 to 9, …, 2 to 3 and then
  // clears 2.
  DropText(last);
  const auto at = static_cast<size_t>(row);
  for (size_t r = last; r > at; --r) CopyRow(r - 1, r);
  ClearRow(at);
  return 0;
}

void CGebaeudeRecBuf::PresetFirstRow() {
  // Without a building value nothing is preset. Otherwise row 0 becomes one building of that
  // value, the rule gives it its main building, and Reset is called on the buffer.
  const int value = GetGebaeudewert();
  if (value == 0) return;
  ClearRow(0);
  record_.SetNumber(layout_.Row(0, R::kAnzahl), 1);
  record_.SetNumber(layout_.Row(0, R::kWert), value);
  ApplyMainBuildingRule();
  Reset();
}

}  // namespace editions
