#pragma once
// The root of the program's exceptions. Thrown where a getter or loader has no other way
// to fail and caught close to where it arises.

#include "platform/mfc/String.h"

class CZANException {
 public:
  virtual ~CZANException() = default;
  // The exception's text; the classes of the value types carry none.
  virtual CString GetText() const { return {}; }
};

// A text that could not be converted into a value.
class CConvExcep : public CZANException {};
