/*
 * Backs the setting-out table with the rows of a gebaeudeAbsteckung_t record. Numeric columns map
 * to row fields, and the text column goes through CRowTexts. ReadRecord picks the row that
 * GetFieldValue shows, while OnFieldChanged writes only into the record in edit. Insertion and
 * deletion move numbers and texts together row by row and reset word 6 at each destination.
 */
#include "editions/first/GebaeudeAbsteckRecBuf.h"

#include "base/FeldInhalt.h"
#include "base/MsgPipe.h"
#include "engine/AuftragKontext.h"
#include "forms/UIInputError.h"

namespace edition1 {
namespace {

using A = gebaeudeAbsteckung_t;

// The fields that MoveRow copies and ClearRow zeroes; kWort6 has no column.
constexpr A::RowField kNumberFields[] = {A::kAnzahl, A::kWert, A::kWort6, A::kWort8};

// The row field a numeric column shows.
bool NumberField(int32_t fieldId, A::RowField& field) {
  // Maps the three numeric columns. It returns false for the text column and any unknown id.
  switch (fieldId) {
    case CGebaeudeAbsteckRecBuf::kFieldAnzahl: field = A::kAnzahl; return true;
    case CGebaeudeAbsteckRecBuf::kFieldWert: field = A::kWert; return true;
    case CGebaeudeAbsteckRecBuf::kFieldWort8: field = A::kWort8; return true;
    default: return false;
  }
}

// CRowTexts and the record must agree on the row count.
static_assert(A::kRows == editions::CRowTexts::kRows);

// The text field of each row, handed to CRowTexts.
std::array<size_t, editions::CRowTexts::kRows> TextFields() {
  std::array<size_t, editions::CRowTexts::kRows> fields{};
  for (size_t row = 0; row < fields.size(); ++row) fields[row] = A::Row(row, A::kText);
  return fields;
}

}  // namespace

CGebaeudeAbsteckRecBuf::CGebaeudeAbsteckRecBuf(CWnd& dialog, gebaeudeAbsteckung_t& record)
    : CTBTabelleRecordBuffer(dialog), CRowTexts(record, TextFields()), record_(record) {}

bool CGebaeudeAbsteckRecBuf::HasData(size_t row) const {
  // A row with only text counts as empty and shows empty cells.
  return record_.IsFieldSet(A::Row(row, A::kAnzahl)) || record_.IsFieldSet(A::Row(row, A::kWert));
}

int CGebaeudeAbsteckRecBuf::ReadRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  current_ = row;
  return 0;
}

int CGebaeudeAbsteckRecBuf::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  // Gives -1 before any ReadRecord and 1 for a column this buffer does not handle.
  if (current_ < 0) return -1;
  const auto row = static_cast<size_t>(current_);
  A::RowField field{};
  const bool number = NumberField(fieldId, field);
  if (!number && fieldId != kFieldText) return 1;
  if (!HasData(row)) return 0;  // an empty row shows empty cells
  if (number)
    value.SetLong(static_cast<int32_t>(record_.GetNumber(A::Row(row, field))));
  else
    value.SetText(GetText(row));
  return 0;
}

int CGebaeudeAbsteckRecBuf::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  // The record in edit: painting reads other rows meanwhile.
  const int32_t edited = GetEditRecord();
  // When no record is in edit, or the index is out of range, the change is ignored with 0.
  if (edited < 0 || edited >= kRows) return 0;
  const auto row = static_cast<size_t>(edited);
  A::RowField field{};
  if (NumberField(fieldId, field)) {
    // A number the field cannot hold is refused as an input error.
    if (!record_.SetNumber(A::Row(row, field), value.GetLong())) {
      SetInputErrorText(kTextNumberOutOfRange);
      return -1;
    }
  } else if (fieldId == kFieldText) {
    SetText(row, value.GetText());
  }
  return 0;
}

// The word +6 does not move with its row.
void CGebaeudeAbsteckRecBuf::MoveRow(size_t from, size_t to) {
  for (A::RowField field : kNumberFields) record_.SetNumber(A::Row(to, field), record_.GetNumber(A::Row(from, field)));
  record_.SetNumber(A::Row(to, A::kWort6), 0);
  MoveText(from, to);
}

void CGebaeudeAbsteckRecBuf::ClearRow(size_t row) {
  for (A::RowField field : kNumberFields) record_.SetNumber(A::Row(row, field), 0);
  ClearText(row);
}

int CGebaeudeAbsteckRecBuf::OnDeleteRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  const auto first = static_cast<size_t>(row);
  // The deleted row's text is dropped first. Rows below then move up one, and the last row is
  // cleared: deleting row 2 moves row 3 to 2 and so on to the end.
  DropText(first);
  for (size_t r = first; r + 1 < A::kRows; ++r) MoveRow(r + 1, r);
  ClearRow(A::kRows - 1);
  return 0;
}

int CGebaeudeAbsteckRecBuf::InsertRow(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  constexpr size_t last = A::kRows - 1;
  // Asks only when the last row has a count. No returns -1 and changes nothing.
  if (record_.IsFieldSet(A::Row(last, A::kAnzahl)) && !AskYes("Beim Einf\xFCgen geht Zeile %d verloren, weiter", kRows))
    return -1;
  // The last row's text falls off. Moving from the bottom up copies each row before it is
  // overwritten.
  DropText(last);
  const auto at = static_cast<size_t>(row);
  for (size_t r = last; r > at; --r) MoveRow(r - 1, r);
  ClearRow(at);
  return 0;
}

void CGebaeudeAbsteckRecBuf::PresetFirstRow() {
  // Without a building value the row would fail its own check.
  const int value = GetGebaeudewert();
  if (value == 0) return;
  ClearRow(0);
  record_.SetNumber(A::Row(0, A::kAnzahl), 1);
  record_.SetNumber(A::Row(0, A::kWert), value);
  // Reset runs after the preset row is written.
  Reset();
}

}  // namespace edition1
