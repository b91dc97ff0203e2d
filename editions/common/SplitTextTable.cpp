/*
 * Moves the per-row split texts between a vector and fixed-size blocks of the calculation, with
 * one serial for every six rows, starting at kFirstSerial. Load and Store use the same block and
 * slot arithmetic. The row operations keep the vector's length fixed, so each text stays aligned
 * with its parcel row.
 */
#include "editions/common/SplitTextTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "editions/common/SplitText.h"
#include "engine/AnsatzBlocks.h"

namespace editions {

void CSplitTextTable::Load() {
  std::array<uint8_t, AnsatzBlock::kSize> block{};
  for (size_t b = 0; b < BlockCount(); ++b) {
    GetAnsatzBlock(blockType_, kFirstSerial + static_cast<int32_t>(b), block.data(), block.size());
    // The last block may be only partly used: with 10 rows, block 16001 holds texts 6 to 9.
    for (size_t t = 0; t < kTextsPerBlock && b * kTextsPerBlock + t < texts_.size(); ++t) {
      const auto* text = reinterpret_cast<const char*>(block.data() + t * kSplitTextLength);
      // strnlen stops at 80, so a text that fills its slot without a terminator still loads.
      texts_[b * kTextsPerBlock + t] = CString(std::string_view(text, strnlen(text, kSplitTextLength)));
    }
  }
}

bool CSplitTextTable::Store() const {
  bool stored = true;
  for (size_t b = 0; b < BlockCount(); ++b) {
    const int32_t serial = kFirstSerial + static_cast<int32_t>(b);
    // A fresh zeroed block for each serial pads every slot with zeros.
    std::array<uint8_t, AnsatzBlock::kSize> block{};
    bool empty = true;
    for (size_t t = 0; t < kTextsPerBlock && b * kTextsPerBlock + t < texts_.size(); ++t) {
      const CString& text = texts_[b * kTextsPerBlock + t];
      const size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), kSplitTextLength);
      std::memcpy(block.data() + t * kSplitTextLength, text.GetString(), length);
      empty = empty && length == 0;
    }
    // A failed put clears the result, but the remaining blocks are still written.
    if (empty)
      DeleteAnsatzBlock(blockType_, serial, false);
    else
      stored = PutAnsatzBlock(blockType_, serial, block.data(), block.size()) == 0 && stored;
  }
  return stored;
}

void CSplitTextTable::DeleteRow(size_t row) {
  if (row >= texts_.size()) return;
  std::rotate(texts_.begin() + static_cast<std::ptrdiff_t>(row), texts_.begin() + static_cast<std::ptrdiff_t>(row) + 1,
              texts_.end());
  texts_.back() = CString();
}

void CSplitTextTable::InsertRow(size_t row) {
  if (row >= texts_.size()) return;
  std::rotate(texts_.begin() + static_cast<std::ptrdiff_t>(row), texts_.end() - 1, texts_.end());
  texts_[row] = CString();
}

void CSplitTextTable::Clear() { std::fill(texts_.begin(), texts_.end(), CString()); }

}  // namespace editions
