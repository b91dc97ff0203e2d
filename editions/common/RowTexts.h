#pragma once
// CRowTexts: the invoice texts of the ten rows of a table block (building survey,
// setting-out), each row naming its text by an id field of the dialog's record. The texts
// stay here until the block is stored, so a discarded or failed store leaves the texts
// table as it was: new texts are inserted just before the store (and removed when it
// fails), changed and dropped ones are written after it. A table's record buffer derives
// from it and moves the texts with its rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "calc/PositionRecord.h"
#include "platform/mfc/String.h"

namespace editions {

class CRowTexts {
 public:
  static constexpr size_t kRows = 10;

  // The record's text-id field of each row.
  CRowTexts(CPositionRecord& record, const std::array<size_t, kRows>& idFields);

  const CString& GetText(size_t row) const { return texts_[row]; }

  // The record was loaded: the rows' texts come from their ids.
  void LoadTexts();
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

 protected:
  void SetText(size_t row, const CString& text) { texts_[row] = text; }
  // The text and its id move to the other row.
  void MoveText(size_t from, size_t to);
  void ClearText(size_t row);
  // A text that was stored under the row's id goes with the row.
  void DropText(size_t row);

 private:
  int32_t TextId(size_t row) const;
  void SetTextId(size_t row, int32_t id);

  CPositionRecord& record_;
  std::array<size_t, kRows> idFields_;
  std::array<CString, kRows> texts_;
  // The texts as stored, by id; stored ids whose rows went; ids inserted for this store.
  std::map<int32_t, CString> stored_;
  std::vector<int32_t> dropped_;
  std::vector<int32_t> inserted_;
};

}  // namespace editions
