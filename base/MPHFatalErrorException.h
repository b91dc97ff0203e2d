#pragma once
// Thrown by the message pipe after a fatal message has been shown; whoever catches it ends
// the program.

#include <utility>

#include "base/ZANException.h"

class CMPHFatalErrorException : public CZANException {
 public:
  explicit CMPHFatalErrorException(CString text) : text_(std::move(text)) {}
  // The fatal message.
  CString GetText() const override { return text_; }

 private:
  CString text_;
};
