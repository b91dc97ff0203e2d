/*
 * Adds text-mode line ends and a read-ahead buffer on top of CFile. Reads go through NextByte,
 * which refills the buffer from the file. In text mode NextChar folds CR LF into LF and stops at
 * Ctrl+Z. Because the file position runs ahead of what the caller has consumed, Seek, GetPosition
 * and Write correct for the bytes still unread in the buffer.
 */
#include "platform/mfc/StdioFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/mfc/Exception.h"

namespace {

constexpr int kCtrlZ = 0x1A;

}  // namespace

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  // A failed open is thrown with the cause, system error and file name that Open reported.
  if (!Open(fileName, openFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  readPos_ = readEnd_ = 0;
  ctrlZSeen_ = false;
  // Text mode applies unless typeBinary is given, and neither flag reaches CFile::Open.
  text_ = (openFlags & typeBinary) == 0;
  return CFile::Open(fileName, openFlags & ~(typeText | typeBinary), error);
}

void CStdioFile::Close() {
  readPos_ = readEnd_ = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  readPos_ = readEnd_ = 0;
  CFile::Abort();
}

int CStdioFile::NextByte() {
  if (readPos_ == readEnd_) {
    readPos_ = 0;
    readEnd_ = CFile::Read(readAhead_.data(), static_cast<UINT>(readAhead_.size()));
    // A refill of 0 bytes means end of file. -1 cannot be mistaken for data, since bytes come back
    // as 0 to 255.
    if (readEnd_ == 0) return -1;
  }
  return static_cast<unsigned char>(readAhead_[readPos_++]);
}

int CStdioFile::NextChar() {
  if (!text_) return NextByte();
  // After a Ctrl+Z, every text-mode read ends until Seek or Open clears the flag.
  if (ctrlZSeen_) return -1;
  const int byte = NextByte();
  if (byte == kCtrlZ) {
    ctrlZSeen_ = true;
    return -1;
  }
  if (byte == '\r') {
    const int next = NextByte();
    if (next == '\n') return '\n';
    // A CR not followed by LF is returned on its own, and stepping back keeps the next byte for
    // the next read. A CR at end of file is returned as is.
    if (next >= 0) --readPos_;  // the byte just read is still in the read-ahead
  }
  return byte;
}

void CStdioFile::ForgetReadAhead() {
  // Seeks the file back over the unread bytes so its position matches what the caller has
  // consumed, e.g. back 10 when 10 are unread.
  if (ReadAheadLeft() > 0) CFile::Seek(-static_cast<LONGLONG>(ReadAheadLeft()), current);
  readPos_ = readEnd_ = 0;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  if (!text_) {
    // Binary reads hand out buffered bytes first, then read the rest straight from the file.
    done = static_cast<UINT>(std::min<size_t>(count, ReadAheadLeft()));
    std::memcpy(out, readAhead_.data() + readPos_, done);
    readPos_ += done;
    return done < count ? done + CFile::Read(out + done, count - done) : done;
  }
  // With CR LF folded, more bytes may leave the file than are returned.
  for (int ch; done < count && (ch = NextChar()) >= 0;) out[done++] = static_cast<char>(ch);
  return done;
}

void CStdioFile::Write(const void* buffer, UINT count) {
  // The file position goes back to where reading stopped, so the write lands there.
  ForgetReadAhead();
  const auto* in = static_cast<const char*>(buffer);
  if (!text_) {
    CFile::Write(in, count);
    return;
  }
  std::string translated;
  translated.reserve(count + count / 16);
  for (UINT i = 0; i < count; ++i) {
    // Each LF is written as CR LF. The reserve allows one extra byte per sixteen.
    if (in[i] == '\n') translated += '\r';
    translated += in[i];
  }
  CFile::Write(translated.data(), static_cast<UINT>(translated.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  // A relative seek counts from the caller's position, which lies ReadAheadLeft bytes before the
  // file's.
  if (from == current) offset -= static_cast<LONGLONG>(ReadAheadLeft());
  readPos_ = readEnd_ = 0;
  ctrlZSeen_ = false;
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - ReadAheadLeft(); }

BOOL CStdioFile::ReadString(CString& line) {
  // The line's own buffer is filled again: a reader reading line after line into the same
  // text allocates nothing for most lines.
  line.Empty();
  int ch;
  for (;;) {
    // Ordinary bytes are taken from the read-ahead in runs; what ends a line or the text
    // goes through NextChar.
    if (!ctrlZSeen_) {
      // A run stops at LF, CR or Ctrl+Z in text mode, and only at LF in binary mode, where CRs
      // stay in the line.
      const char* begin = readAhead_.data() + readPos_;
      const char* end = readAhead_.data() + readEnd_;
      const char* special = text_ ? std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r' || c == kCtrlZ; })
                                  : std::find(begin, end, '\n');
      line += std::string_view(begin, static_cast<size_t>(special - begin));
      readPos_ += static_cast<size_t>(special - begin);
    }
    // The ending LF is not kept in the line.
    if ((ch = NextChar()) < 0 || ch == '\n') break;
    line += static_cast<char>(ch);
  }
  // TRUE for a line ended by LF even if it is empty. At end of file it is TRUE only when some text
  // was read, so a last line without a newline is still returned.
  return ch >= 0 || !line.IsEmpty();
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxLength) {
  if (!buffer || maxLength == 0) return nullptr;
  UINT length = 0;
  int ch = 0;
  // Leaves room for the terminator: with maxLength 5 at most 4 characters, and the LF is kept when
  // it fits.
  while (length + 1 < maxLength && (ch = NextChar()) >= 0) {
    buffer[length++] = static_cast<char>(ch);
    if (ch == '\n') break;
  }
  buffer[length] = '\0';
  // nullptr only when nothing was read before the end.
  return length == 0 && ch < 0 ? nullptr : buffer;
}

void CStdioFile::WriteString(LPCTSTR text) {
  // A null text throws instead of writing.
  if (!text) AfxThrowInvalidArgException();
  Write(text, static_cast<UINT>(std::strlen(text)));
}
