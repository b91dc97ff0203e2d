#pragma once
// CZANStringArray: a string array that sorts itself through an exchangeable comparison of
// neighbours.

#include "platform/mfc/Array.h"

class CZANStringArray : public CStringArray {
 public:
  // Swaps the entries index and index + 1 when the first is greater without regard to case;
  // answers whether it swapped. Derived arrays compare by other keys.
  virtual bool CompareAndSwap(INT_PTR index);
  // Passes over all neighbours until one pass swaps nothing.
  void Sort();
};
