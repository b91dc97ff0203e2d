/*
 * Reads and writes the program's text files. Open resets the per-file state. For writing it clears
 * a read-only bit and remembers the path, so that Close, Abort or the destructor set the bit back.
 * For reading it opens in binary and lets DetectEncoding set encoding_ and markSize_. ReadUnit
 * yields bytes or UTF-16 units with one unit of look-ahead in pushedBack_, which Seek and
 * GetPosition account for. ReadLine joins the units into a 1252 line, and both ReadString forms
 * post-process it.
 */
#include "base/StdioFileZAN.h"

#include "base/TextConvert.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"

namespace {

bool IsControl(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return byte < 0x20 || byte == 0x7F;
}

// 8-bit text in which each complete UTF-8 sequence (lead byte C2-F4 and its continuation
// bytes) becomes its 1252 character; every other byte, also the bytes of a sequence that
// is cut short, stays as it is.
std::string DecodeUtf8Sequences(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t pos = 0; pos < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    // "C3 A4" has lead C3 and length 2, and the pair becomes the 1252 "ä"; leads C0, C1 and F5
    // upward stay single bytes.
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 1;
    size_t got = 1;
    // Stops at the first byte that is not of the form 10xxxxxx, so "C3 41" keeps C3 alone and goes
    // on at 41.
    while (got < length && pos + got < bytes.size() && (static_cast<unsigned char>(bytes[pos + got]) & 0xC0) == 0x80)
      ++got;
    const std::string_view sequence = bytes.substr(pos, got);
    if (length > 1 && got == length)
      text += qv::Utf8ToCp1252(sequence);
    else
      text += sequence;
    pos += got;
  }
  return text;
}

void RemoveControls(std::string& line) { std::erase_if(line, IsControl); }

}  // namespace

// Closes through Abort, which also sets back a read-only bit the open cleared.
CStdioFileZAN::~CStdioFileZAN() { Abort(); }

bool CStdioFileZAN::SetReadOnly(LPCTSTR fileName, bool readOnly) {
  const std::optional<std::string> found = qv::FindExisting(fileName ? fileName : "");
  if (!found) return false;
  const std::string path = qv::Cp1252ToUtf8(*found);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  const bool wasReadOnly = (st.st_mode & S_IWUSR) == 0;
  // st_mode also holds the file type bits; the mask 07777 passes only the permission bits to
  // chmod.
  if (wasReadOnly != readOnly) chmod(path.c_str(), (readOnly ? st.st_mode & ~S_IWUSR : st.st_mode | S_IWUSR) & 07777);
  return wasReadOnly;
}

BOOL CStdioFileZAN::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // Any file still open is closed first, so a read-only bit it cleared is set back before the
  // state is reset.
  Abort();
  encoding_ = Ansi;
  markSize_ = 0;
  stripControls_ = false;
  if (openFlags & (modeWrite | modeCreate)) {
    // cleared is true only when the file existed and was read-only; it decides whether the bit is
    // put back.
    const bool cleared = SetReadOnly(fileName, false);
    if (!CStdioFile::Open(fileName, openFlags, error)) {
      if (cleared) SetReadOnly(fileName, true);
      return FALSE;
    }
    if (cleared) readOnlyPath_ = fileName;
    if (openFlags & modeNoTruncate) CStdioFile::Seek(0, end);
    return TRUE;
  }
  // Lines are split here, so the file is read untranslated.
  stripControls_ = (openFlags & typeText) != 0;
  if (!CStdioFile::Open(fileName, (openFlags & ~typeText) | typeBinary, error)) return FALSE;
  DetectEncoding();
  return TRUE;
}

void CStdioFileZAN::DetectEncoding() {
  unsigned char head[4] = {};
  const UINT got = CStdioFile::Read(head, sizeof head);
  // EF BB BF 41 gives UTF-8 with a 3-byte mark; a file shorter than 2 bytes stays Ansi.
  if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    encoding_ = Utf8;
    markSize_ = 3;
  } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
    encoding_ = Utf16BigEndian;
    markSize_ = 2;
  } else if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
    encoding_ = Utf16LittleEndian;
    markSize_ = 2;
  }
  // The XML probe looks behind the mark, so a marked XML file is still recognised; seeking back
  // leaves the read position at the first byte of text.
  CStdioFile::Seek(markSize_, begin);
  char start[6] = {};
  const UINT probed = CStdioFile::Read(start, sizeof start);
  CStdioFile::Seek(markSize_, begin);
  if (probed >= 5 && std::memcmp(start, "<?xml", 5) == 0) encoding_ = Xml;
}

void CStdioFileZAN::RestoreReadOnly() {
  if (readOnlyPath_.IsEmpty()) return;
  SetReadOnly(readOnlyPath_, true);
  readOnlyPath_.Empty();
}

void CStdioFileZAN::Close() {
  pushedBack_ = -1;
  try {
    CStdioFile::Close();
  } catch (...) {
    // The read-only bit is set back even when closing throws, and then the exception goes on.
    RestoreReadOnly();
    throw;
  }
  RestoreReadOnly();
}

void CStdioFileZAN::Abort() {
  pushedBack_ = -1;
  CStdioFile::Abort();
  RestoreReadOnly();
}

ULONGLONG CStdioFileZAN::Seek(LONGLONG offset, UINT from) {
  // The pushed-back unit was already read from the file, so a relative seek is moved back one unit
  // to count from the position the caller sees.
  if (pushedBack_ >= 0 && from == current) offset -= UnitSize();
  pushedBack_ = -1;
  return CStdioFile::Seek(offset, from);
}

ULONGLONG CStdioFileZAN::GetPosition() const {
  // Reports the position of the pushed-back unit, not the file's, for the same reason.
  return CStdioFile::GetPosition() - (pushedBack_ >= 0 ? UnitSize() : 0);
}

int CStdioFileZAN::ReadUnit() {
  if (pushedBack_ >= 0) return std::exchange(pushedBack_, -1);
  unsigned char bytes[2];
  if (CStdioFile::Read(bytes, UnitSize()) < UnitSize()) return -1;
  if (!IsUtf16()) return bytes[0];
  // Bytes 41 00 give 0x0041 when little-endian and 0x4100 when big-endian; a lone trailing byte is
  // a short read and counts as the end.
  return encoding_ == Utf16BigEndian ? bytes[0] << 8 | bytes[1] : bytes[1] << 8 | bytes[0];
}

bool CStdioFileZAN::ReadLine(std::string& line) {
  if (encoding_ == Xml) return false;
  // After a Seek to 0 the position lies inside the mark; skipping it keeps the mark out of the
  // first line.
  if (markSize_ > 0 && GetPosition() < markSize_) Seek(markSize_, begin);
  int unit = ReadUnit();
  if (unit < 0) return false;
  std::u16string wide;
  std::string bytes;
  for (; unit >= 0 && unit != '\r' && unit != '\n'; unit = ReadUnit()) {
    if (IsUtf16())
      wide += static_cast<char16_t>(unit);
    else
      bytes += static_cast<char>(unit);
  }
  if (unit >= 0) {
    // CR LF and LF CR end a line together; anything else after a line end starts the next.
    const int partner = unit == '\r' ? '\n' : '\r';
    const int next = ReadUnit();
    // "a\r\nb" consumes the LF together with the CR, while "a\n\nb" pushes the second LF back, so
    // an empty line follows.
    if (next >= 0 && next != partner) pushedBack_ = next;
  }
  line = IsUtf16() ? qv::Utf16ToCp1252(wide) : DecodeUtf8Sequences(bytes);
  return true;
}

BOOL CStdioFileZAN::ReadString(CString& line) {
  line.Empty();
  std::string text;
  if (!ReadLine(text)) return FALSE;
  line = CString(std::move(text));
  ExpandTabs(line);  // before the control characters go, since a tab is one of them
  // Only a reading open with the text flag sets stripControls_.
  if (stripControls_) {
    std::string kept{std::string_view(line)};
    RemoveControls(kept);
    line = CString(std::move(kept));
  }
  return TRUE;
}

LPTSTR CStdioFileZAN::ReadString(LPTSTR buffer, UINT maxLength) {
  if (!buffer || maxLength == 0) return nullptr;
  std::string text;
  if (!ReadLine(text)) return nullptr;
  while (!text.empty() && IsControl(text.back())) text.pop_back();
  if (stripControls_) RemoveControls(text);
  // One byte is kept for the terminating zero: a maxLength of 5 takes 4 bytes of text.
  const size_t length = std::min<size_t>(text.size(), maxLength - 1);
  std::memcpy(buffer, text.data(), length);
  std::memset(buffer + length, 0, maxLength - length);
  return buffer;
}
