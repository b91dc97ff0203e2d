/*
 * Presents the rows of a building block as table records, reading and writing their numbers
 * directly in the position record through the layout's row fields while keeping each row's invoice
 * text in texts_. ReadRecord selects the current row that GetFieldValue and OnFieldChanged then
 * work on, and every field change reapplies the main-building rule over all rows. Deleting and
 * inserting shift rows by copying number fields, text ids and texts, and queue the ids of stored
 * texts whose row went in dropped_. Around a store the calls run LoadTexts after loading,
 * InsertNewTexts before the store, then RemoveNewTexts or ApplyTextChanges, with stored_ as the
 * snapshot of what the texts table holds.
 */
#include "calc/edition/GebaeudeRecBuf.h"

#include <algorithm>

#include "base/FeldInhalt.h"
#include "base/MsgPipe.h"
#include "engine/AuftragKontext.h"
#include "engine/RechnungstextStore.h"

namespace edition4 {
namespace {

using R = gebaeudeEinmessung_t;

// The numeric columns in the order that NumberField, CopyRow and ClearRow walk them; a column at
// or above the layout's rowFields is skipped for that layout.
constexpr R::RowField kNumberFields[] = {R::kAnzahl, R::kWert, R::kAnzahl2, R::kAnzahl3, R::kHauptgebaeude};

}  // namespace

// The record is held by reference and must outlive the buffer; the layout is copied into layout_.
CGebaeudeRecBuf::CGebaeudeRecBuf(CWnd& dialog, CPositionRecord& record, const GebaeudeLayout& layout)
    : CTBTabelleRecordBuffer(dialog), record_(record), layout_(layout) {}

// The first candidate present in the layout whose field id matches wins; false leaves field
// unchanged, as for the text column.
bool CGebaeudeRecBuf::NumberField(int32_t fieldId, R::RowField& field) const {
  for (R::RowField candidate : kNumberFields) {
    if (candidate >= layout_.rowFields || layout_.FieldId(candidate) != fieldId) continue;
    field = candidate;
    return true;
  }
  return false;
}

// Only the count and the value make a row filled; the other number columns and the text do not.
bool CGebaeudeRecBuf::HasData(size_t row) const {
  return record_.IsFieldSet(layout_.Row(row, R::kAnzahl)) || record_.IsFieldSet(layout_.Row(row, R::kWert));
}

// Id 0 means the row names no stored text.
int32_t CGebaeudeRecBuf::TextId(size_t row) const { return static_cast<int32_t>(record_.GetNumber(layout_.Row(row, R::kText))); }

void CGebaeudeRecBuf::SetTextId(size_t row, int32_t id) { record_.SetNumber(layout_.Row(row, R::kText), id); }

// Only selects the row for later field calls; an index outside 0..kRows-1 returns -1 and keeps the
// previous row.
int CGebaeudeRecBuf::ReadRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  current_ = row;
  return 0;
}

// Returns -1 before any row was read, 1 for a field id that is neither numeric nor the text
// column, else 0; an unfilled row leaves value untouched for every column, so its text is not
// shown.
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
    value.SetText(texts_[row]);
  return 0;
}

// Calls before ReadRecord change nothing; a number SetNumber refuses returns 1 before the rule
// runs, while an unknown field id still reaches the rule.
int CGebaeudeRecBuf::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  if (current_ < 0) return 0;
  const auto row = static_cast<size_t>(current_);
  R::RowField field{};
  if (NumberField(fieldId, field)) {
    // A number the field cannot hold is refused.
    if (!record_.SetNumber(layout_.Row(row, field), value.GetLong())) return 1;
  } else if (fieldId == layout_.FieldId(R::kText)) {
    // Only texts_ changes here; the id and the texts table follow in InsertNewTexts and
    // ApplyTextChanges.
    texts_[row] = value.GetText();
  }
  ApplyMainBuildingRule();
  return 0;
}

// Runs over every row, not only the edited one, and leaves an already set main-building field as
// it is.
void CGebaeudeRecBuf::ApplyMainBuildingRule() {
  if (!layout_.HasMainBuildings()) return;
  for (size_t row = 0; row < R::kRows; ++row)
    if (HasData(row) && !record_.IsFieldSet(layout_.Row(row, R::kHauptgebaeude))) record_.SetNumber(layout_.Row(row, R::kHauptgebaeude), 1);
}

// The source row keeps its content, so a shift must end by clearing the row it vacated.
void CGebaeudeRecBuf::CopyRow(size_t from, size_t to) {
  for (R::RowField field : kNumberFields)
    if (field < layout_.rowFields) record_.SetNumber(layout_.Row(to, field), record_.GetNumber(layout_.Row(from, field)));
  SetTextId(to, TextId(from));
  texts_[to] = texts_[from];
}

// Does not queue the row's stored text; callers use DropText first where a text is lost.
void CGebaeudeRecBuf::ClearRow(size_t row) {
  for (R::RowField field : kNumberFields)
    if (field < layout_.rowFields) record_.SetNumber(layout_.Row(row, field), 0);
  SetTextId(row, 0);
  texts_[row].Empty();
}

// Only ids in stored_ are queued, so a text inserted for an unfinished store is not; the deletion
// itself waits for ApplyTextChanges.
void CGebaeudeRecBuf::DropText(size_t row) {
  if (const int32_t id = TextId(row); stored_.count(id) != 0) dropped_.push_back(id);
}

// Deleting row 3: its stored text is queued, rows 4 onward each move up one, and the last row is
// cleared so it does not appear twice.
int CGebaeudeRecBuf::OnDeleteRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  const auto first = static_cast<size_t>(row);
  DropText(first);
  for (size_t r = first; r + 1 < R::kRows; ++r) CopyRow(r + 1, r);
  ClearRow(R::kRows - 1);
  return 0;
}

// Copies from the bottom up so each row is moved before it is overwritten; for row 2, row kRows-2
// goes to kRows-1 first and row 2 ends empty. The question is asked only when the last row's count
// is set.
int CGebaeudeRecBuf::InsertRow(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  constexpr size_t last = R::kRows - 1;
  if (record_.IsFieldSet(layout_.Row(last, R::kAnzahl)) && !AskYes("Beim Einf\xFCgen geht Zeile %d verloren, weiter", kRows))
    return -1;
  DropText(last);
  const auto at = static_cast<size_t>(row);
  for (size_t r = last; r > at; --r) CopyRow(r - 1, r);
  ClearRow(at);
  return 0;
}

// Without a building value the rows stay as they are; otherwise row 0 becomes one building of that
// value.
void CGebaeudeRecBuf::PresetFirstRow() {
  const int value = GetGebaeudewert();
  if (value == 0) return;
  ClearRow(0);
  record_.SetNumber(layout_.Row(0, R::kAnzahl), 1);
  record_.SetNumber(layout_.Row(0, R::kWert), value);
  ApplyMainBuildingRule();
  Reset();
}

// Forgets the previous session's bookkeeping; stored_ keeps the loaded text per id as the baseline
// ApplyTextChanges compares against.
void CGebaeudeRecBuf::LoadTexts() {
  stored_.clear();
  dropped_.clear();
  inserted_.clear();
  for (size_t row = 0; row < R::kRows; ++row) {
    const int32_t id = TextId(row);
    texts_[row] = id != 0 ? LoadRechnungstext(id) : CString();
    if (id != 0) stored_[id] = texts_[row];
  }
}

// A row with id 0 and text gets the id returned by saving with id 0; a row with id 7 and emptied
// text loses the id and 7, if stored, is queued. A result of 0 or less undoes this pass's inserts
// and reports the row.
bool CGebaeudeRecBuf::InsertNewTexts(size_t& failedRow) {
  for (size_t row = 0; row < R::kRows; ++row) {
    const int32_t id = TextId(row);
    if (id != 0 && texts_[row].IsEmpty()) {
      DropText(row);
      SetTextId(row, 0);
    }
    // id is the value from before the emptied check, so a row that just lost its id is skipped
    // rather than inserted again.
    if (id != 0 || texts_[row].IsEmpty()) continue;
    const int32_t inserted = SaveRechnungstext(texts_[row], 0);
    if (inserted <= 0) {
      RemoveNewTexts();
      failedRow = row;
      return false;
    }
    SetTextId(row, inserted);
    inserted_.push_back(inserted);
  }
  return true;
}

// Saving an empty text under an inserted id removes that text, and the row naming it gets id 0
// again.
void CGebaeudeRecBuf::RemoveNewTexts() {
  for (size_t row = 0; row < R::kRows; ++row) {
    const int32_t id = TextId(row);
    if (std::find(inserted_.begin(), inserted_.end(), id) == inserted_.end()) continue;
    SaveRechnungstext(CString(), id);
    SetTextId(row, 0);
  }
  inserted_.clear();
}

// Rewrites only texts that differ from the baseline, rebuilds the baseline from the rows' current
// ids, and deletes a dropped id only when no row still names it; new ids have no baseline entry
// and are not rewritten.
void CGebaeudeRecBuf::ApplyTextChanges() {
  std::map<int32_t, CString> stored;
  for (size_t row = 0; row < R::kRows; ++row) {
    const int32_t id = TextId(row);
    if (id == 0) continue;
    const auto before = stored_.find(id);
    if (before != stored_.end() && before->second != texts_[row]) SaveRechnungstext(texts_[row], id);
    stored[id] = texts_[row];
  }
  for (int32_t id : dropped_)
    if (stored.count(id) == 0) SaveRechnungstext(CString(), id);
  stored_ = std::move(stored);
  dropped_.clear();
  inserted_.clear();
}

// Deletes every baseline id, which includes those in dropped_, and empties the row texts; the ids
// in the record stay.
void CGebaeudeRecBuf::DeleteStoredTexts() {
  for (const auto& [id, text] : stored_) SaveRechnungstext(CString(), id);
  stored_.clear();
  dropped_.clear();
  inserted_.clear();
  texts_.fill(CString());
}

}  // namespace edition4
