#pragma once
// The record-file engine's error: its box ("Dateisystem") has been shown when it is
// thrown, so reporting it again shows nothing and a command handler ends silently.

#include <cstdint>

#include "platform/mfc/Exception.h"

class RecordFileError : public CNotSupportedException {
  DECLARE_DYNAMIC(RecordFileError)

 public:
  RecordFileError(int32_t code, CString text) : m_code(code), m_text(std::move(text)) {}

  int32_t Code() const { return m_code; }
  const CString& Text() const { return m_text; }

  BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
  int ReportError(UINT type = 0, UINT messageId = 0) override;

 private:
  int32_t m_code;
  CString m_text;
};

// Throws a new RecordFileError by pointer; the catcher ends it with Delete().
[[noreturn]] void ThrowRecordFileError(int32_t code, const CString& text);
