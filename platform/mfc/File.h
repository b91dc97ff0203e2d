#pragma once
// CFile: a file of the operating system, unbuffered. Paths are program text (code page 1252)
// and may separate folders with "\" or "/"; they reach the file system as UTF-8 with "/".
// Errors throw CFileException, whose OS error is the Windows error code matching the
// system's error (ERROR_FILE_NOT_FOUND = 2, ERROR_ACCESS_DENIED = 5, ...).

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CFileException;

struct CFileStatus {
  LONGLONG m_mtime = 0;  // last modification as a Windows file time: 100 ns since 1601-01-01 UTC
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // CFile::Attribute bits
};

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    // Creates a new file: fails when the name exists, also as a link (nothing is followed).
    modeCreateExclusive = 0x00100000,
    // Takes the name as written (drives and shares still mapped) instead of looking up
    // levels that differ in case, which reads each folder: for the files the program names,
    // checks and removes by their exact names itself.
    modeExactName = 0x00200000,
  };
  enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, directory = 0x10 };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens at once; failure throws CFileException.
  CFile(LPCTSTR fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  // Closes an open file; errors of that close are dropped (call Close to see them).
  ~CFile() override;

  // Without modeCreate the file must exist; modeCreate empties an existing file unless
  // modeNoTruncate is given. The sharing modes are accepted without effect (nothing here
  // locks whole files). A folder cannot be opened. Failure answers FALSE and, when given,
  // fills error (cause, OS error, file name). An open file is closed first.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual void Close();
  // Closes without reporting errors.
  virtual void Abort();

  // Answers the number of bytes read: fewer than count only at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  // Answers the new position; a position before the start throws badSeek.
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  // Writes go straight to the system, so there is nothing to flush.
  virtual void Flush() {}

  virtual BOOL GetStatus(CFileStatus& status) const;
  // FALSE when the path names nothing.
  static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);

  // The path as given to Open; empty for a file that was not opened by name.
  CString GetFilePath() const { return path_; }
  // The last part of the path.
  CString GetFileName() const;

 private:
  [[noreturn]] void ThrowLastError() const;

  int fd_ = -1;
  CString path_;
};
