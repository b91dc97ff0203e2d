#pragma once
// The root of the system's exceptions. It carries no text of its own; a derived class
// that has one answers it from GetText. Thrown and caught by value/reference.

#include "platform/mfc/String.h"

class CZANException {
 public:
  virtual ~CZANException() = default;
  virtual CString GetText() const { return CString(); }
};
