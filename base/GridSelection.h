#pragma once
// The records a user selected in a grid, one after another: the selected rows turned
// into record numbers through the grid's row order. With take-all, a grid without a
// selection gives all its data rows (never the append row).

#include <cstdint>

#include "platform/mfc/Array.h"

class CGXBrowserWnd;

class CGridSelection {
 public:
  CGridSelection(CGXBrowserWnd& grid, bool takeAll);

  // The next record number, then -1.
  int32_t Next();
  uint32_t GetCount() const { return count_; }

 private:
  int cursor_ = 0;
  uint32_t count_ = 0;
  CDWordArray records_;
};
