#pragma once
// The split texts of the parcel rows, one per row, kept in blocks of their own: six texts
// of 80 characters per block, text i in block 16000 + i / 6 at (i mod 6) × 80. A block
// whose texts are all empty is deleted instead of stored.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mfc/String.h"

namespace editions {

class CSplitTextTable {
 public:
  static constexpr int32_t kFirstSerial = 16000;
  static constexpr size_t kTextsPerBlock = 6;

  CSplitTextTable(int32_t blockType, size_t rows) : blockType_(blockType), texts_(rows) {}

  // The texts of the calculation's blocks; a missing block gives empty texts.
  void Load();
  // Writes every block with a text and deletes the others; false when a block could not
  // be stored (the calculation is full).
  bool Store() const;

  size_t GetRowCount() const { return texts_.size(); }
  const CString& Get(size_t row) const { return texts_[row]; }
  void Set(size_t row, const CString& text) { texts_[row] = text; }
  // The texts move with their rows: the rows below move up and the last becomes empty.
  void DeleteRow(size_t row);
  // The rows from here move down, the last is dropped and this one is empty.
  void InsertRow(size_t row);
  void Clear();

 private:
  size_t BlockCount() const { return (texts_.size() + kTextsPerBlock - 1) / kTextsPerBlock; }

  int32_t blockType_;
  std::vector<CString> texts_;
};

}  // namespace editions
