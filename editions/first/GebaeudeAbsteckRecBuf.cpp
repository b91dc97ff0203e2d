#include "editions/first/GebaeudeAbsteckRecBuf.h"

#include <algorithm>

#include "base/FeldInhalt.h"
#include "base/MsgPipe.h"
#include "engine/AuftragKontext.h"
#include "engine/RechnungstextStore.h"

namespace edition1 {
namespace {

using A = gebaeudeAbsteckung_t;

constexpr A::RowField kNumberFields[] = {A::kAnzahl, A::kWert, A::kWort6, A::kWort8};

// The row field a numeric column shows.
bool NumberField(int32_t fieldId, A::RowField& field) {
  switch (fieldId) {
    case CGebaeudeAbsteckRecBuf::kFieldAnzahl: field = A::kAnzahl; return true;
    case CGebaeudeAbsteckRecBuf::kFieldWert: field = A::kWert; return true;
    case CGebaeudeAbsteckRecBuf::kFieldWort8: field = A::kWort8; return true;
    default: return false;
  }
}

}  // namespace

CGebaeudeAbsteckRecBuf::CGebaeudeAbsteckRecBuf(CWnd& dialog, gebaeudeAbsteckung_t& record)
    : CTBTabelleRecordBuffer(dialog), record_(record) {}

bool CGebaeudeAbsteckRecBuf::HasData(size_t row) const {
  return record_.IsFieldSet(A::Row(row, A::kAnzahl)) || record_.IsFieldSet(A::Row(row, A::kWert));
}

int32_t CGebaeudeAbsteckRecBuf::TextId(size_t row) const { return static_cast<int32_t>(record_.GetNumber(A::Row(row, A::kText))); }

void CGebaeudeAbsteckRecBuf::SetTextId(size_t row, int32_t id) { record_.SetNumber(A::Row(row, A::kText), id); }

int CGebaeudeAbsteckRecBuf::ReadRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  current_ = row;
  return 0;
}

int CGebaeudeAbsteckRecBuf::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (current_ < 0) return -1;
  const auto row = static_cast<size_t>(current_);
  A::RowField field{};
  const bool number = NumberField(fieldId, field);
  if (!number && fieldId != kFieldText) return 1;
  if (!HasData(row)) return 0;  // an empty row shows empty cells
  if (number)
    value.SetLong(static_cast<int32_t>(record_.GetNumber(A::Row(row, field))));
  else
    value.SetText(texts_[row]);
  return 0;
}

int CGebaeudeAbsteckRecBuf::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  if (current_ < 0) return 0;
  const auto row = static_cast<size_t>(current_);
  A::RowField field{};
  if (NumberField(fieldId, field)) {
    // A number the field cannot hold is refused.
    if (!record_.SetNumber(A::Row(row, field), value.GetLong())) return 1;
  } else if (fieldId == kFieldText) {
    texts_[row] = value.GetText();
  }
  return 0;
}

// The word +6 does not move with its row.
void CGebaeudeAbsteckRecBuf::MoveRow(size_t from, size_t to) {
  for (A::RowField field : kNumberFields) record_.SetNumber(A::Row(to, field), record_.GetNumber(A::Row(from, field)));
  record_.SetNumber(A::Row(to, A::kWort6), 0);
  SetTextId(to, TextId(from));
  texts_[to] = texts_[from];
}

void CGebaeudeAbsteckRecBuf::ClearRow(size_t row) {
  for (A::RowField field : kNumberFields) record_.SetNumber(A::Row(row, field), 0);
  SetTextId(row, 0);
  texts_[row].Empty();
}

void CGebaeudeAbsteckRecBuf::DropText(size_t row) {
  if (const int32_t id = TextId(row); stored_.count(id) != 0) dropped_.push_back(id);
}

int CGebaeudeAbsteckRecBuf::OnDeleteRecord(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  const auto first = static_cast<size_t>(row);
  DropText(first);
  for (size_t r = first; r + 1 < A::kRows; ++r) MoveRow(r + 1, r);
  ClearRow(A::kRows - 1);
  return 0;
}

int CGebaeudeAbsteckRecBuf::InsertRow(int32_t row) {
  if (row < 0 || row >= kRows) return -1;
  constexpr size_t last = A::kRows - 1;
  if (record_.IsFieldSet(A::Row(last, A::kAnzahl)) && !AskYes("Beim Einf\xFCgen geht Zeile %d verloren, weiter", kRows))
    return -1;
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
  Reset();
}

void CGebaeudeAbsteckRecBuf::LoadTexts() {
  stored_.clear();
  dropped_.clear();
  inserted_.clear();
  for (size_t row = 0; row < A::kRows; ++row) {
    const int32_t id = TextId(row);
    texts_[row] = id != 0 ? LoadRechnungstext(id) : CString();
    if (id != 0) stored_[id] = texts_[row];
  }
}

bool CGebaeudeAbsteckRecBuf::InsertNewTexts(size_t& failedRow) {
  for (size_t row = 0; row < A::kRows; ++row) {
    const int32_t id = TextId(row);
    if (id != 0 && texts_[row].IsEmpty()) {
      DropText(row);
      SetTextId(row, 0);
    }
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

void CGebaeudeAbsteckRecBuf::RemoveNewTexts() {
  for (size_t row = 0; row < A::kRows; ++row) {
    const int32_t id = TextId(row);
    if (std::find(inserted_.begin(), inserted_.end(), id) == inserted_.end()) continue;
    SaveRechnungstext(CString(), id);
    SetTextId(row, 0);
  }
  inserted_.clear();
}

void CGebaeudeAbsteckRecBuf::ApplyTextChanges() {
  std::map<int32_t, CString> stored;
  for (size_t row = 0; row < A::kRows; ++row) {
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

void CGebaeudeAbsteckRecBuf::DeleteStoredTexts() {
  for (const auto& [id, text] : stored_) SaveRechnungstext(CString(), id);
  stored_.clear();
  dropped_.clear();
  inserted_.clear();
  texts_.fill(CString());
}

}  // namespace edition1
