#pragma once
// CBitArray: a fixed number of bits, all clear at first, kept in 32-bit words.

#include <cstddef>
#include <cstdint>
#include <vector>

class CBitArray {
 public:
  explicit CBitArray(int32_t count = 0) { SetSize(count); }
  virtual ~CBitArray() = default;

  // count bits, all clear.
  void SetSize(int32_t count);
  int32_t GetSize() const { return count_; }

  // An index outside the bits throws std::out_of_range.
  void Set(int32_t index, bool on = true);
  bool IsSet(int32_t index) const;

  // The first set bit at or after index; -1 when there is none or index is not below the
  // bit count.
  int32_t NextSet(int32_t index) const;

 private:
  size_t CheckedIndex(int32_t index) const;

  int32_t count_ = 0;
  std::vector<uint32_t> words_;
};
