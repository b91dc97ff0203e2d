#include "base/Sortable.h"

#include <algorithm>

void CSortableArray::Sort() {
  // Sorts the stored pointers in place; stable_sort keeps equal objects in their order.
  std::stable_sort(GetData(), GetData() + GetSize(),
                   [](const CSortable* a, const CSortable* b) { return a->Compare(*b) < 0; });
}
