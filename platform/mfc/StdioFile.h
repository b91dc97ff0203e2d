#pragma once
// CStdioFile: a file read through a buffer, line by line. In text mode (the default unless
// typeBinary is given) reading turns CR LF into LF and ends at a Ctrl-Z, and writing turns
// LF into CR LF, as DOS text files need.

#include <vector>

#include "platform/mfc/File.h"

class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  // Opens at once; failure throws CFileException.
  CStdioFile(LPCTSTR fileName, UINT openFlags);

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  void Close() override;
  void Abort() override;
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;

  // The next line without its line end; FALSE at the end of the file.
  virtual BOOL ReadString(CString& line);
  // At most maxLength-1 bytes of the next line, its "\n" included, ended by a zero; null
  // at the end of the file.
  virtual LPTSTR ReadString(LPTSTR buffer, UINT maxLength);
  virtual void WriteString(LPCTSTR text);

 private:
  static constexpr size_t kReadAheadSize = 4096;

  int NextByte();  // -1 at the end
  int NextChar();  // translated in text mode; -1 at the end
  size_t ReadAheadLeft() const { return readEnd_ - readPos_; }
  void ForgetReadAhead();

  bool text_ = true;
  bool ctrlZSeen_ = false;
  std::vector<char> readAhead_ = std::vector<char>(kReadAheadSize);
  size_t readPos_ = 0;
  size_t readEnd_ = 0;
};
