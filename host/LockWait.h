#pragma once
// Waiting for a lock another process may hold is never without end: the host tries
// without blocking, pauses between the tries, and gives up after a minute. A host with
// a message loop pauses by serving it, so its programs are answered meanwhile.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The longest the host waits for another process's lock.
inline constexpr uint64_t kLockWaitMs = 60000;
// The pause between two tries.
inline constexpr uint64_t kLockTryEveryMs = 100;

// Pauses until the kernel's clock (Clock.h) reaches the time; false when the wait is to
// be given up at once (the host is ending).
using LockPause = std::function<bool(uint64_t untilMs)>;

// The pause of a caller without a message loop: it waits on the clock.
bool PauseOnClock(uint64_t untilMs);

// The pause of the host's message loop: it retrieves and dispatches the thread's messages
// until the time (the link's messages, timers, the watched descriptors' callbacks). False
// at once when the loop is to end (WM_QUIT, which stays for the loop).
bool ServeMessagesUntil(uint64_t untilMs);

// Takes the exclusive lock of the open file without waiting, as flock(2) does: false with
// errno EWOULDBLOCK while another holds it, or another errno when the file system refuses
// it. Every lock of the host is taken through it.
bool TryLockExclusive(int fd);

// Takes the exclusive lock of the open file (`path`, 1252, names it in the reason). False
// with the reason in `error` when it cannot be locked, or when another process still holds
// it once the bound has passed: "<path> is locked by process 123, which did not release it
// within 60 s" ("another process" when the system's list of locks does not tell, as for a
// lock of another computer), or when the pause gave up since the host quits: "the host
// quit while <path> was locked by process 123".
bool LockWithinBound(int fd, std::string_view path, const LockPause& pause, std::string& error);

// What tests change in locking: the rule of a Linux NFS client, which gives an exclusive
// lock only on a file opened for writing and answers EBADF on one opened read-only.
struct LockingForTests {
  bool asOnNfs = false;
};
LockingForTests& LockingTestHooks();

}  // namespace qv
