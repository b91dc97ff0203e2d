#pragma once
// The temporary indexes of one rebuild: made together, installed together, and removed
// when the rebuild ends without installing them.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "data/RecordFile.h"

class TempIndexSet {
 public:
  explicit TempIndexSet(std::initializer_list<int32_t> numbers);
  ~TempIndexSet();
  TempIndexSet(const TempIndexSet&) = delete;
  TempIndexSet& operator=(const TempIndexSet&) = delete;

  // False when one of them could not be made.
  explicit operator bool() const { return m_complete; }
  int Handle(int32_t n) const;
  // True when every one replaced its real index.
  bool InstallAll();

 private:
  std::vector<std::pair<int32_t, int>> m_handles;  // (index number n, handle)
  bool m_complete = true;
};

// Key helpers of the rebuilds; every index here carries the record link as its data.
// Inserts the text key upper-cased at its place.
void InsertTextKey(int ifp, std::string_view text, RecordLink link);
// Inserts the key as it is at its place.
void InsertKey(int ifp, std::span<const uint8_t> key, RecordLink link);
