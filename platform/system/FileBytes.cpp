/*
 * Writes a file whole by putting the bytes into a hidden file beside the target, syncing it and
 * renaming it over the target. Reads a file whole after finding it through FindExisting. TempFile
 * owns the hidden file's descriptor and path until the rename succeeds, so every early return
 * closes and unlinks it. Paths are turned from 1252 into UTF-8 only at the C library calls, and
 * each failure leaves its reason in errno.
 */
#include "platform/system/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"

namespace qv {
namespace {

// Closes a descriptor and removes a half-written file unless released, keeping errno.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  // Saves errno because close and unlink may overwrite it, so the caller still sees the reason of
  // the failure that led here.
  ~TempFile() {
    const int error = errno;
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
    errno = error;
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool Close() {
    // The descriptor is cleared before close, so the destructor never closes it a second time,
    // even when close fails.
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }
  void Keep() { path_.clear(); }

 private:
  int fd_;
  std::string path_;
};

// A new file beside the target (UTF-8 paths), created exclusively.
int CreateBeside(const std::string& target, unsigned mode, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name, as "/dir/.report.txt.<pid>.<n>.tmp", lies in the target's folder so the rename
    // stays on one file system. The process id and the shared atomic counter keep processes and
    // threads apart, and only EEXIST leads to the next of the 100 attempts.
    tempPath = folder + "/." + name + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A signal that interrupts the call makes it retry, and a short write goes on with the rest of
    // the bytes.
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool ReadAll(int fd, std::string& bytes) {
  bytes.clear();
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(chunk, static_cast<size_t>(got));
  }
}

}  // namespace

bool ReadFileBytes(std::string_view path, std::string& bytes) {
  const std::optional<std::string> found = FindExisting(path);
  if (!found) {
    errno = ENOENT;
    return false;
  }
  const int fd = open(Cp1252ToUtf8(*found).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ReadAll(fd, bytes);
  const int error = errno;
  close(fd);
  errno = error;
  return ok;
}

bool WriteFileBytes(std::string_view path, std::string_view bytes) {
  const PathResult mapped = MapPathForWriting(path);
  if (!mapped) {
    errno = ENOENT;
    return false;
  }
  std::string target = Cp1252ToUtf8(mapped.path);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  // A stat failure other than ENOENT, such as a folder that cannot be searched, is an error and
  // not a file to create.
  if (!exists && errno != ENOENT) return false;
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
      errno = EACCES;
      return false;
    }
    // The link is resolved so that the rename replaces the file it names, and the hidden file is
    // made in that file's folder rather than the link's.
    std::unique_ptr<char, void (*)(void*)> real(realpath(target.c_str(), nullptr), std::free);
    if (!real) return false;
    target = real.get();
  }

  std::string tempPath;
  // A copy of an existing file starts as 0600 and gets the old mode through fchmod, while a new
  // file gets 0666 less the umask.
  const int fd = CreateBeside(target, exists ? 0600 : 0666, tempPath);
  if (fd < 0) return false;
  TempFile temp(fd, tempPath);
  if (exists && fchmod(temp.fd(), st.st_mode & 07777) != 0) return false;
  // fsync comes before rename so the name never points at bytes that are not yet on disk. On any
  // failure here the destructor removes the hidden file and the old file stays.
  if (!WriteAll(temp.fd(), bytes) || fsync(temp.fd()) != 0 || !temp.Close()) return false;
  if (rename(temp.path().c_str(), target.c_str()) != 0) return false;
  // After the rename the hidden path is the target itself, so it must not be unlinked.
  temp.Keep();
  return true;
}

}  // namespace qv
