/*
 * Implements CFile over POSIX descriptors. Open turns the program path into a system path with
 * SystemPath and the open flags into open(2) flags. It keeps the descriptor in fd_ and the name as
 * given in path_. fd_ is -1 whenever no file is open; Abort and Close restore that, and the
 * destructor relies on it. Every system failure passes through FromErrno, so both the error Open
 * fills and the exceptions ThrowLastError throws carry a Windows error code and a CFileException
 * cause.
 */
#include "platform/mfc/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/mfc/Exception.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"

namespace {

// Pairs the two values FromErrno answers, so a caller fills or throws both from one lookup.
struct OsError {
  LONG windowsCode;
  int cause;
};

// The Windows error code and exception cause that callers written against Windows expect.
OsError FromErrno(int error) {
  // Several errno values share one entry; any value not listed becomes the general failure.
  switch (error) {
    case ENOENT: return {2, CFileException::fileNotFound};        // ERROR_FILE_NOT_FOUND
    case ENOTDIR: return {3, CFileException::badPath};            // ERROR_PATH_NOT_FOUND
    case ENAMETOOLONG: return {206, CFileException::badPath};     // ERROR_FILENAME_EXCED_RANGE
    case ELOOP: return {1921, CFileException::badPath};           // ERROR_CANT_RESOLVE_FILENAME
    case EMFILE:
    case ENFILE: return {4, CFileException::tooManyOpenFiles};    // ERROR_TOO_MANY_OPEN_FILES
    case EACCES:
    case EPERM:
    case EISDIR: return {5, CFileException::accessDenied};        // ERROR_ACCESS_DENIED
    case EROFS: return {19, CFileException::accessDenied};        // ERROR_WRITE_PROTECT
    case EBADF: return {6, CFileException::invalidFile};          // ERROR_INVALID_HANDLE
    case EBUSY:
    case ETXTBSY: return {32, CFileException::sharingViolation};  // ERROR_SHARING_VIOLATION
    case ENOSPC:
    case EDQUOT: return {112, CFileException::diskFull};          // ERROR_DISK_FULL
    case EIO: return {1117, CFileException::hardIO};              // ERROR_IO_DEVICE
    case EEXIST: return {80, CFileException::accessDenied};       // ERROR_FILE_EXISTS
    default: return {31, CFileException::genericException};       // ERROR_GEN_FAILURE
  }
}

constexpr LONG kNegativeSeek = 131;  // ERROR_NEGATIVE_SEEK

// The file-system name of a program path: drive and share paths mapped, existing levels
// spelled as on disk unless the name is taken as written. A path that cannot be mapped
// gives "", which no file has.
std::string SystemPath(LPCTSTR path, bool exactName) {
  // A null path is treated as empty text.
  const std::string_view text = path ? path : "";
  const qv::PathResult local = exactName ? qv::MapPath(text) : qv::MapPathForWriting(text);
  // The mapped path is converted from code page 1252 to UTF-8 only when the mapping succeeded.
  return local ? qv::Cp1252ToUtf8(local.path) : std::string();
}

LONGLONG WindowsFileTime(const timespec& time) {
  constexpr LONGLONG kSecondsFrom1601To1970 = 11644473600;
  // Shifts the Unix epoch back to 1601 and counts in 100 ns steps: 0 s and 250 ns gives
  // 11644473600 × 10,000,000 + 2 = 116444736000000002.
  return (time.tv_sec + kSecondsFrom1601To1970) * 10'000'000 + time.tv_nsec / 100;
}

void FillStatus(const struct stat& info, CFileStatus& status) {
  status.m_mtime = WindowsFileTime(info.st_mtim);
  status.m_size = static_cast<ULONGLONG>(info.st_size);
  status.m_attribute = CFile::normal;
  // The file is read-only only when no write bit is set for owner, group or others; the attribute
  // starts as normal (0).
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) status.m_attribute |= CFile::readOnly;
  if (S_ISDIR(info.st_mode)) status.m_attribute |= CFile::directory;
}

}  // namespace

CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  // Open fills a local exception, and its values are copied into a thrown heap one, since the
  // local lives only in this frame.
  if (!Open(fileName, openFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // Any file still open is closed first, so reusing the object does not leak its descriptor.
  Abort();
  int flags = O_CLOEXEC;
  // Only the two access bits matter: neither gives read-only, modeWrite alone gives write-only,
  // and modeReadWrite or both bits give read-write.
  switch (openFlags & (modeWrite | modeReadWrite)) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    default: flags |= O_RDWR; break;
  }
  if (openFlags & modeCreate) flags |= (openFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
  // Exclusive creation drops any truncation and fails with EEXIST on an existing name; with
  // O_NOFOLLOW it also fails on a final symbolic link.
  if (openFlags & modeCreateExclusive) flags = (flags & ~O_TRUNC) | O_CREAT | O_EXCL | O_NOFOLLOW;

  const std::string path = SystemPath(fileName, (openFlags & modeExactName) != 0);
  int fd;
  // The call is retried while a signal interrupts it; a new file gets mode 0666 less the process
  // umask.
  do fd = ::open(path.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  int failure = fd < 0 ? errno : 0;
  // The system refuses to open a folder for writing itself (EISDIR); only reading opens it.
  struct stat info;
  // Only read-only opens need this check; if fstat fails, the descriptor is kept as an open file.
  if (!failure && (flags & O_ACCMODE) == O_RDONLY && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    failure = EISDIR;
  }
  if (failure) {
    if (error) {
      const OsError os = FromErrno(failure);
      error->m_cause = os.cause;
      error->m_lOsError = os.windowsCode;
      // The error names the file as the caller wrote it, not the mapped system path.
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  fd_ = fd;
  // path_ keeps the program text for GetFilePath, GetFileName and thrown errors.
  path_ = fileName;
  return TRUE;
}

void CFile::ThrowLastError() const {
  // errno must still hold the failing call's value, so callers invoke this right after the
  // failure.
  const OsError os = FromErrno(errno);
  AfxThrowFileException(os.cause, os.windowsCode, path_);
}

void CFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // fd_ is cleared before close, so a throw leaves the object closed and the destructor does not
  // close it again; EINTR counts as success.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) ThrowLastError();
}

void CFile::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

UINT CFile::Read(void* buffer, UINT count) {
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t read = ::read(fd_, out + done, count - done);
    // A zero read is the end of the file, so fewer than count bytes come back only there.
    if (read == 0) break;
    if (read < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
    done += static_cast<UINT>(read);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    // write may take fewer bytes than asked; the loop steps past them and writes the rest.
    const ssize_t written = ::write(fd_, in, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
    in += written;
    count -= static_cast<UINT>(written);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  // An unknown from value gets whence -1 and skips lseek.
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
  const off_t position = whence < 0 ? -1 : ::lseek(fd_, offset, whence);
  if (position < 0) {
    // A bad origin or EINVAL, as for Seek(-10, begin), throws badSeek with the negative-seek code;
    // other failures go through ThrowLastError.
    if (whence < 0 || errno == EINVAL) AfxThrowFileException(CFileException::badSeek, kNegativeSeek, path_);
    ThrowLastError();
  }
  return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const {
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  if (position < 0) ThrowLastError();
  return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
  struct stat info;
  if (::fstat(fd_, &info) != 0) ThrowLastError();
  return static_cast<ULONGLONG>(info.st_size);
}

void CFile::SetLength(ULONGLONG length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) ThrowLastError();
}

BOOL CFile::GetStatus(CFileStatus& status) const {
  struct stat info;
  // Unlike the other methods that use fd_, a failed fstat here answers FALSE instead of throwing.
  if (::fstat(fd_, &info) != 0) return FALSE;
  FillStatus(info, status);
  return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
  struct stat info;
  // The name is mapped as it would be for an open without modeExactName.
  if (::stat(SystemPath(fileName, false).c_str(), &info) != 0) return FALSE;
  FillStatus(info, status);
  return TRUE;
}

CString CFile::GetFileName() const {
  // The later of the two separators ends the folder part, so "C:\a/b.txt" gives "b.txt"; with
  // neither, ReverseFind's -1 makes Mid(0) the whole path.
  const int slash = std::max(path_.ReverseFind('/'), path_.ReverseFind('\\'));
  return path_.Mid(slash + 1);
}
