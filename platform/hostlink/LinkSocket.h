#pragma once
// A Unix stream socket of the link, closed with its owner. Paths are 1252 text; failures
// leave the reason in errno.

#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

class LinkSocket {
 public:
  LinkSocket() = default;
  explicit LinkSocket(int fd) : fd_(fd) {}
  LinkSocket(LinkSocket&& other) noexcept : fd_(other.Release()) {}
  LinkSocket& operator=(LinkSocket&& other) noexcept;
  ~LinkSocket();

  int Fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // A non-blocking socket listening on a filesystem path, which must not exist.
  static LinkSocket Listen(std::string_view path);
  // A blocking connection to the socket at a path.
  static LinkSocket Connect(std::string_view path);
  // The next waiting connection of a listening socket; empty when none waits.
  LinkSocket Accept() const;

  bool WriteAll(std::span<const uint8_t> bytes) const;
  // Reads exactly bytes.size() bytes, waiting at most timeoutMs in all (-1: no limit);
  // false at the end of the stream, on an error or when the time is up.
  bool ReadExact(std::span<uint8_t> bytes, int timeoutMs) const;

 private:
  int Release();
  int fd_ = -1;
};

}  // namespace qv
