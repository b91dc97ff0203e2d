/*
 * Wraps the Unix stream sockets of the link. A path in 1252 text becomes a UTF-8 filesystem socket
 * address; Listen binds a non-blocking listener, Connect opens a blocking connection, and Accept,
 * WriteAll and ReadExact move whole requests and replies. Each descriptor is created close-on-exec
 * and owned by one LinkSocket, which closes it when destroyed or overwritten by a move, while
 * Release hands it over during a move. A failure answers an empty socket or false and leaves the
 * cause in errno.
 */
#include "platform/hostlink/LinkSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/runtime/CodePage.h"

namespace qv {
namespace {

// The socket address of a path; false when the path does not fit.
bool MakeAddress(std::string_view path, sockaddr_un& address) {
  // The path is converted before the length check, so the limit counts UTF-8 bytes: a 1252
  // character above 0x7F takes two or three of them.
  const std::string local = Cp1252ToUtf8(path);
  address = {};
  address.sun_family = AF_UNIX;
  // A filesystem name only: an empty path (or one starting with a zero byte) would name
  // an abstract socket, which has no permissions.
  if (local.empty() || local.front() == '\0' || local.size() >= sizeof address.sun_path) {
    errno = local.empty() ? ENOENT : ENAMETOOLONG;
    return false;
  }
  std::memcpy(address.sun_path, local.data(), local.size());
  return true;
}

LinkSocket NewSocket(int flags) { return LinkSocket(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0)); }

}  // namespace

// The self-check keeps a self-move from closing the descriptor it is about to keep.
LinkSocket& LinkSocket::operator=(LinkSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

LinkSocket::~LinkSocket() {
  if (fd_ >= 0) close(fd_);
}

int LinkSocket::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

LinkSocket LinkSocket::Listen(std::string_view path) {
  sockaddr_un address;
  if (!MakeAddress(path, address)) return {};
  LinkSocket listener = NewSocket(SOCK_NONBLOCK);
  if (!listener) return {};
  // bind fails when any file already has the name, so a stale socket must be removed before
  // publishing again.
  if (bind(listener.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
  if (listen(listener.fd_, SOMAXCONN) != 0) {
    const int error = errno;
    // bind created the socket file, so it goes again; errno is saved across unlink so the caller
    // sees listen's reason.
    unlink(address.sun_path);
    errno = error;
    return {};
  }
  return listener;
}

LinkSocket LinkSocket::Connect(std::string_view path) {
  sockaddr_un address;
  if (!MakeAddress(path, address)) return {};
  LinkSocket connection = NewSocket(0);
  if (!connection) return {};
  if (connect(connection.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
  return connection;
}

LinkSocket LinkSocket::Accept() const {
  for (;;) {
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return LinkSocket(fd);
    // A client that gave up before being accepted (ECONNABORTED) or a signal only moves on to the
    // next try; EAGAIN on the non-blocking listener means none waits.
    if (errno != EINTR && errno != ECONNABORTED) return {};
  }
}

bool LinkSocket::WriteAll(std::span<const uint8_t> bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE failure instead of SIGPIPE ending the
    // process.
    const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool LinkSocket::ReadExact(std::span<uint8_t> bytes, int timeoutMs) const {
  using Clock = std::chrono::steady_clock;
  // One deadline bounds all partial reads: with 1000 ms and a first chunk after 400 ms, 600 ms
  // remain for the rest.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t done = 0;
  while (done < bytes.size()) {
    int wait = -1;
    if (timeoutMs >= 0) {
      // Rounding up keeps a remaining 0.3 ms from counting as expired.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      wait = static_cast<int>(left);
    }
    pollfd entry{fd_, POLLIN, 0};
    const int ready = poll(&entry, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // MSG_DONTWAIT makes a readiness without data come back as EAGAIN and poll again instead of
    // blocking past the deadline.
    const ssize_t n = recv(fd_, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace qv
