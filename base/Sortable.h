#pragma once
// CSortable: objects that order themselves among others of their kind; a class derives from
// it beside CObject. CSortableArray sorts pointers to such objects (it owns none of them).

#include "platform/mfc/Array.h"

class CSortable {
 public:
  virtual ~CSortable() = default;
  // Below 0, 0 or above 0 as this object sorts before, with or after the other.
  virtual int Compare(const CSortable& other) const = 0;
};

class CSortableArray : public CArray<CSortable*, CSortable*> {
 public:
  // Orders the elements by Compare; equal ones keep their order.
  void Sort();
};
