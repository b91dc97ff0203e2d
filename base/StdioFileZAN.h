#pragma once
// CStdioFileZAN: the program's text file.
//
// Reading recognises the encoding by the byte-order mark (UTF-8, UTF-16 big- or
// little-endian; without a mark 8-bit text in which UTF-8 sequences are decoded), turns
// each line into code page 1252 (0xFF for a character 1252 lacks), takes LF, CR, CR LF and
// LF CR as line ends and expands tabs to columns of 8. A file that begins with "<?xml" has
// no lines. The text flag of a reading open asks for every control character to be removed.
//
// Writing (modeWrite or modeCreate) opens even a read-only file, one whose owner write bit
// is clear: the bit is set for the open and cleared again when the file is closed, or at
// once when the open fails. modeNoTruncate appends.

#include <cstdint>
#include <string>

#include "platform/mfc/StdioFile.h"

class CStdioFileZAN : public CStdioFile {
 public:
  CStdioFileZAN() = default;
  ~CStdioFileZAN() override;

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  void Close() override;
  void Abort() override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;

  // The next line; FALSE (and an empty line) at the end of the file and for an XML file.
  BOOL ReadString(CString& line) override;
  // The next line without tab expansion and without trailing control characters, cut to
  // maxLength-1 bytes, the rest of the buffer zeroed; null at the end of the file, for an
  // XML file, a null buffer or a maxLength of 0.
  LPTSTR ReadString(LPTSTR buffer, UINT maxLength) override;

  // Sets or clears the read-only attribute (the owner write bit) of a file; answers whether
  // it was set before, and false when the file does not exist.
  static bool SetReadOnly(LPCTSTR fileName, bool readOnly);

 private:
  enum Encoding : int16_t { Ansi = 0, Utf8 = 1, Utf16BigEndian = 2, Utf16LittleEndian = 3, Xml = -1 };

  void DetectEncoding();
  bool ReadLine(std::string& line);
  int ReadUnit();  // a byte, or a UTF-16 unit; -1 at the end
  bool IsUtf16() const { return encoding_ == Utf16BigEndian || encoding_ == Utf16LittleEndian; }
  UINT UnitSize() const { return IsUtf16() ? 2 : 1; }
  void RestoreReadOnly();

  Encoding encoding_ = Ansi;
  UINT markSize_ = 0;  // bytes of the byte-order mark
  bool stripControls_ = false;
  int pushedBack_ = -1;   // the unit read after a line end that starts the next line
  CString readOnlyPath_;  // the file whose read-only attribute the open cleared
};
