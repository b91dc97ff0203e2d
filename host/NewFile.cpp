/*
 * Creates a new file exclusively and lets the optional callback act on its descriptor before any
 * byte is written. It then writes all the bytes, and removes the file again when a write or the
 * close fails.
 */
#include "host/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/runtime/CodePage.h"

namespace qv {

bool WriteNewFile(std::string_view localPath, std::string_view bytes, const std::function<void(int fd)>& made) {
  const std::string path = Cp1252ToUtf8(localPath);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (made) made(fd);
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    ok = written > 0;
    if (ok) bytes.remove_prefix(static_cast<size_t>(written));
  }
  // The close runs even after a failed write, because it stands to the left of the &&.
  ok = close(fd) == 0 && ok;
  if (!ok) {
    // errno is kept across the unlink, so the caller sees why the write or close failed and not
    // what unlink reported.
    const int error = errno;
    unlink(path.c_str());
    errno = error;
  }
  return ok;
}

}  // namespace qv
