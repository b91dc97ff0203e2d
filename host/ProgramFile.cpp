/*
 * Reads a program's handed-over file, then deletes exactly that file. The read looks at the name
 * with lstat, keeps device and inode as the identity, and opens without following links or
 * blocking. It refuses the descriptor unless it is still that regular file. The delete unlinks
 * only while lstat still shows the identity the read recorded.
 */
#include "host/ProgramFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"

namespace qv {
namespace {

std::string_view KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

}  // namespace

std::optional<std::string> ReadProgramFile(const std::string& path, size_t limit,
                                           std::optional<FileIdentity>& identity, std::string& error) {
  const std::string native = Cp1252ToUtf8(path);
  identity.reset();
  const auto failed = [&](std::string reason) -> std::optional<std::string> {
    error = std::move(reason);
    return std::nullopt;
  };
  struct stat seen {};
  if (lstat(native.c_str(), &seen) != 0) {
    const int code = errno;
    error = Format("cannot read %s: %s", path, std::strerror(code));
    // errno is restored after Format, so callers can still test it for ENOENT as the header
    // promises.
    errno = code;
    return std::nullopt;
  }
  // Set before the type check, so a refused link or FIFO is still reported as what lay there.
  identity = FileIdentity{seen.st_dev, seen.st_ino};
  if (!S_ISREG(seen.st_mode)) return failed(Format("%s is %s, not a regular file: it is not read", path, KindOf(seen.st_mode)));
  // Opened without following a link and without waiting, should something else have taken
  // the name since it was looked at.
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return failed(Format("cannot read %s: %s", path, std::strerror(errno)));
  struct stat opened {};
  std::string bytes;
  bool ok = fstat(fd, &opened) == 0;
  if (!ok) {
    error = Format("cannot read %s: %s", path, std::strerror(errno));
  } else if (!S_ISREG(opened.st_mode) || FileIdentity{opened.st_dev, opened.st_ino} != *identity) {
    error = Format("%s was replaced while it was opened: it is not read", path);
    ok = false;
  }
  // Read up to one byte past the limit: the file may grow after it was looked at.
  while (ok) {
    char buffer[65536];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = Format("cannot read %s: %s", path, std::strerror(errno));
      ok = false;
    } else if (count == 0) {
      break;
    } else if (bytes.size() + static_cast<size_t>(count) > limit) {
      error = Format("%s has more than %u bytes: it is not read", path, static_cast<unsigned>(limit));
      ok = false;
    } else {
      bytes.append(buffer, static_cast<size_t>(count));
    }
  }
  close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

bool DeleteProgramFile(const std::string& path, const FileIdentity& identity, std::string& error) {
  const std::string native = Cp1252ToUtf8(path);
  struct stat now {};
  if (lstat(native.c_str(), &now) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // lstat does not follow a link, so a link put under the name has its own inode and is refused.
  if (FileIdentity{now.st_dev, now.st_ino} != identity) {
    error = "another file has been put in its place, which stays";
    return false;
  }
  if (unlink(native.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace qv
