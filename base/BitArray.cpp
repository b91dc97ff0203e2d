/*
 * Keeps bit i in word i/32 at position i%32 and checks every access against the count; NextSet
 * scans whole words from the one holding its start.
 */
#include "base/BitArray.h"

#include <bit>
#include <stdexcept>

namespace {

constexpr int32_t kWordBits = 32;

}  // namespace

void CBitArray::SetSize(int32_t count) {
  count_ = count > 0 ? count : 0;
  // Rounds up to whole words, so 33 bits take 2 words; a negative count becomes 0 bits and no
  // words.
  words_.assign((count_ + kWordBits - 1) / kWordBits, 0);
}

size_t CBitArray::CheckedIndex(int32_t index) const {
  if (index < 0 || index >= count_) throw std::out_of_range("CBitArray index");
  return static_cast<size_t>(index);
}

void CBitArray::Set(int32_t index, bool on) {
  const size_t i = CheckedIndex(index);
  const uint32_t mask = uint32_t{1} << (i % kWordBits);
  if (on)
    words_[i / kWordBits] |= mask;
  else
    words_[i / kWordBits] &= ~mask;
}

bool CBitArray::IsSet(int32_t index) const {
  const size_t i = CheckedIndex(index);
  return (words_[i / kWordBits] >> (i % kWordBits)) & 1;
}

int32_t CBitArray::NextSet(int32_t index) const {
  if (index < 0) index = 0;
  if (index >= count_) return -1;
  size_t word = index / kWordBits;
  // The bits of the first word below index are masked off.
  uint32_t bits = words_[word] & (~uint32_t{0} << (index % kWordBits));
  // Bits past count_ in the last word are never set, since Set checks the index, so the scan
  // cannot answer one of them.
  while (bits == 0) {
    if (++word == words_.size()) return -1;
    bits = words_[word];
  }
  return static_cast<int32_t>(word * kWordBits + std::countr_zero(bits));
}
