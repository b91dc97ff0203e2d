/*
 * Takes an exclusive flock on an open file, retrying within a fixed bound. Between tries, a pause
 * callback either sleeps on the clock or serves window messages, and that callback can cancel the
 * wait. Errors name the lock holder found in /proc/locks.
 */
#include "host/LockWait.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/runtime/Format.h"
#include "platform/system/Clock.h"
#include "platform/win32/Message.h"

namespace qv {
namespace {

// Who holds a lock on the open file, as /proc/locks lists it: "process <pid>", or
// "another process" when the list does not tell.
std::string LockHolder(int fd) {
  struct stat file;
  if (fstat(fd, &file) != 0) return "another process";
  // "<n>: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF"; a waiter's line has
  // "->" after the number.
  const std::string where = Format("%02x:%02x:%I64u", major(file.st_dev), minor(file.st_dev),
                                   static_cast<uint64_t>(file.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, place;
    // Lines of waiters, with "->" as the second field, are skipped, and so are holders listed with
    // pid -1.
    if (!(fields >> number >> kind) || kind == "->") continue;
    if (fields >> mode >> access >> pid >> place && place == where && pid != "-1") return "process " + pid;
  }
  return "another process";
}

}  // namespace

bool PauseOnClock(uint64_t untilMs) {
  CurrentClock().WaitUntil(untilMs);
  // A clock pause never cancels the wait.
  return true;
}

bool ServeMessagesUntil(uint64_t untilMs) {
  MSG msg;
  while (WaitMessageUntil(untilMs)) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
    // WM_QUIT is posted again so that the outer loop still ends, and false cancels the wait that
    // called this.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    DispatchMessage(&msg);
  }
  return true;
}

bool TryLockExclusive(int fd) {
  // With the test hook set, a read-only descriptor fails with EBADF instead of being locked.
  if (LockingTestHooks().asOnNfs && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
    errno = EBADF;
    return false;
  }
  return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool LockWithinBound(int fd, std::string_view path, const LockPause& pause, std::string& error) {
  Clock& clock = CurrentClock();
  const uint64_t start = clock.NowMs();
  for (;;) {
    if (TryLockExclusive(fd)) return true;
    // Only "would block" and an interrupt are retried. Any other error fails at once.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = Format("cannot lock %s: %s", path, std::strerror(errno));
      return false;
    }
    const uint64_t now = clock.NowMs();
    if (now - start >= kLockWaitMs) {
      error = Format("%s is locked by %s, which did not release it within %I64u s", path, LockHolder(fd),
                     (now - start) / 1000);
      return false;
    }
    // Each pause ends at the next try or at the bound, whichever comes first, so the last try
    // falls on start + kLockWaitMs. A pause that returns false ends the wait as a quit.
    if (!pause(std::min(now + kLockTryEveryMs, start + kLockWaitMs))) {
      error = Format("the host quit while %s was locked by %s", path, LockHolder(fd));
      return false;
    }
  }
}

LockingForTests& LockingTestHooks() {
  // One shared hooks object, created on first use.
  static LockingForTests hooks;
  return hooks;
}

}  // namespace qv
