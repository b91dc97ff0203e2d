/*
 * Keeps each row's invoice text in memory beside the text id held in the record, and tracks which
 * stored texts a block store has to insert, rewrite or delete. LoadTexts takes a snapshot of the
 * stored texts by id. Edits change texts_ and the record's id fields. InsertNewTexts runs before
 * the store, and then ApplyTextChanges or RemoveNewTexts runs after it; both reset the tracking
 * lists.
 */
#include "editions/common/RowTexts.h"

#include <algorithm>
#include <utility>

#include "engine/RechnungstextStore.h"

namespace editions {

CRowTexts::CRowTexts(CPositionRecord& record, const std::array<size_t, kRows>& idFields)
    : record_(record), idFields_(idFields) {}

int32_t CRowTexts::TextId(size_t row) const { return static_cast<int32_t>(record_.GetNumber(idFields_[row])); }

void CRowTexts::SetTextId(size_t row, int32_t id) { record_.SetNumber(idFields_[row], id); }

void CRowTexts::MoveText(size_t from, size_t to) {
  SetTextId(to, TextId(from));
  texts_[to] = texts_[from];
}

void CRowTexts::ClearText(size_t row) {
  SetTextId(row, 0);
  texts_[row].Empty();
}

void CRowTexts::DropText(size_t row) {
  // Only ids that were present at load are queued, so an id inserted for the current store is
  // never recorded here.
  if (const int32_t id = TextId(row); stored_.count(id) != 0) dropped_.push_back(id);
}

void CRowTexts::LoadTexts() {
  stored_.clear();
  dropped_.clear();
  inserted_.clear();
  for (size_t row = 0; row < kRows; ++row) {
    const int32_t id = TextId(row);
    // A row with id 0 has no stored text and reads as empty.
    texts_[row] = id != 0 ? LoadRechnungstext(id) : CString();
    if (id != 0) stored_[id] = texts_[row];
  }
}

bool CRowTexts::InsertNewTexts(size_t& failedRow) {
  for (size_t row = 0; row < kRows; ++row) {
    const int32_t id = TextId(row);
    // `id` still holds the old id, so an emptied row also skips the insert below.
    if (id != 0 && texts_[row].IsEmpty()) {
      DropText(row);
      SetTextId(row, 0);
    }
    if (id != 0 || texts_[row].IsEmpty()) continue;
    const int32_t inserted = SaveRechnungstext(texts_[row], 0);
    // On failure every id inserted so far is taken back, and the caller learns which row failed.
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

void CRowTexts::RemoveNewTexts() {
  for (size_t row = 0; row < kRows; ++row) {
    const int32_t id = TextId(row);
    // Rows are matched by the id they now hold, so an inserted id that moved to another row is
    // still found.
    if (std::find(inserted_.begin(), inserted_.end(), id) == inserted_.end()) continue;
    SaveRechnungstext(CString(), id);
    SetTextId(row, 0);
  }
  inserted_.clear();
}

void CRowTexts::ApplyTextChanges() {
  std::map<int32_t, CString> stored;
  for (size_t row = 0; row < kRows; ++row) {
    const int32_t id = TextId(row);
    if (id == 0) continue;
    const auto before = stored_.find(id);
    // Only ids known at load are compared; ids inserted for this store were already saved with
    // their current text.
    if (before != stored_.end() && before->second != texts_[row]) SaveRechnungstext(texts_[row], id);
    stored[id] = texts_[row];
  }
  for (int32_t id : dropped_)
    if (stored.count(id) == 0) SaveRechnungstext(CString(), id);
  stored_ = std::move(stored);
  dropped_.clear();
  inserted_.clear();
}

void CRowTexts::DeleteStoredTexts() {
  for (const auto& [id, text] : stored_) SaveRechnungstext(CString(), id);
  stored_.clear();
  dropped_.clear();
  inserted_.clear();
  texts_.fill(CString());
}

}  // namespace editions
