#pragma once
// The framework's exceptions. One throwing form everywhere: an exception is a heap object
// thrown by pointer, and whoever catches it ends its life with Delete():
//
//   try { ... } catch (CException* e) { e->ReportError(); e->Delete(); }
//
// Throw only through the AfxThrow... functions. An exception filled in place (the
// CFileException that CFile::Open fills) lives where its owner put it and is not deleted.

#include <functional>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  // Shows an error report: the text, or when the exception has none the message id
  // (0: a general "no error text" message); answers the box's result.
  using ReportHandler = std::function<int(const CString& text, UINT type, UINT messageId)>;

  explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

  // Copies the error text, cut to fit and ended by a zero, into the buffer; FALSE when the
  // exception has no text. The help context is always 0.
  virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
  // Passes the error text to the report handler. Until the user interface installs its
  // message box, the text goes to standard error and the answer is IDOK.
  virtual int ReportError(UINT type = 0, UINT messageId = 0);
  // Ends a caught exception.
  void Delete();

  // Installs the handler that ReportError uses; answers the previous one. Install at start-up.
  static ReportHandler SetReportHandler(ReportHandler handler);

 protected:
  static BOOL CopyErrorText(const CString& text, LPTSTR buffer, UINT maxLength, UINT* helpContext);

 private:
  BOOL m_bAutoDelete;
};

// Ends an operation that has already told the user why (a failed input check).
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)

 public:
  using CException::CException;
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)

 public:
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
  DECLARE_DYNAMIC(CInvalidArgException)

 public:
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)

 public:
  enum {
    none,
    genericException,
    readOnly,   // written to a loading archive
    endOfFile,  // the data ended early
    writeOnly,  // read from a storing archive
    badIndex,   // a reference or length that the data cannot hold
    badClass,   // a class that is unknown or not the one expected
    badSchema,  // a class stored with another schema
    bufferFull,
  };

  explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr)
      : m_cause(cause), m_strFileName(archiveName) {}
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

  int m_cause;
  LONG m_lOsError;  // a Windows error code (ERROR_FILE_NOT_FOUND = 2, ...); -1 for none
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR archiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
