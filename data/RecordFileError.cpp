/*
 * Gives RecordFileError its MFC runtime type and its message text, reports it without showing
 * anything, and throws it by pointer.
 */
#include "data/RecordFileError.h"

#include "platform/win32/MessageBox.h"

IMPLEMENT_DYNAMIC(RecordFileError, CNotSupportedException)

BOOL RecordFileError::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
  return CopyErrorText(m_text, buffer, maxLength, helpContext);
}

int RecordFileError::ReportError(UINT, UINT) { return IDOK; }

void ThrowRecordFileError(int32_t code, const CString& text) { throw new RecordFileError(code, text); }
