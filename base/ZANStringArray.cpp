/*
 * Sorts with repeated bubble passes that call the virtual CompareAndSwap for each neighbour pair,
 * so derived arrays decide the order.
 */
#include "base/ZANStringArray.h"

#include <utility>

bool CZANStringArray::CompareAndSwap(INT_PTR index) {
  if (GetAt(index).CompareNoCase(GetAt(index + 1)) <= 0) return false;
  std::swap(ElementAt(index), ElementAt(index + 1));
  return true;
}

void CZANStringArray::Sort() {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (INT_PTR i = 0; i + 1 < GetSize(); ++i) swapped |= CompareAndSwap(i);
  }
}
