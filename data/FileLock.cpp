/*
 * Wraps fcntl open-file-description locks on byte ranges: TryLock tries once without waiting,
 * AwaitLock blocks, HeldByAnother only queries, and Unlock releases. The lock wait's pauses go
 * through a hook that tests can replace, else through the pumped wait. OpenExisting opens files
 * for the lock users.
 */
#include "data/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/BlinkText.h"
#include "base/PumpedWait.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"

namespace qv::filelock {

namespace {

// A function-local static, so Pause and SetPauseForTests share one hook.
std::function<void(int32_t)>& PauseHook() {
  static std::function<void(int32_t)> pause;
  return pause;
}

struct flock Range(off_t start, off_t length, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

bool SetLock(int fd, off_t start, off_t length, short type, int command = F_OFD_SETLK) {
  struct flock lock = Range(start, length, type);
  return fcntl(fd, command, &lock) == 0;
}

}  // namespace

LockResult TryLock(int fd, off_t start, off_t length, bool exclusive, bool readOnly) {
  // A read-only descriptor cannot take F_WRLCK, so it falls back to a shared lock.
  const short type = exclusive && !readOnly ? F_WRLCK : F_RDLCK;
  if (SetLock(fd, start, length, type)) return LockResult::Granted;
  // EAGAIN or EACCES means a conflicting lock; any other errno is left for the caller.
  return errno == EAGAIN || errno == EACCES ? LockResult::Held : LockResult::Failed;
}

bool Unlock(int fd, off_t start, off_t length) { return SetLock(fd, start, length, F_UNLCK); }

void AwaitLock(int fd, off_t start, off_t length, bool exclusive) {
  // Retries only when a signal interrupts the wait.
  while (!SetLock(fd, start, length, exclusive ? F_WRLCK : F_RDLCK, F_OFD_SETLKW) && errno == EINTR) {
  }
}

bool HeldByAnother(int fd, off_t start, off_t length) {
  struct flock lock = Range(start, length, F_WRLCK);
  // F_OFD_GETLK sets l_type to F_UNLCK when nothing conflicts.
  return fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

void Pause(int32_t ms) {
  if (PauseHook())
    PauseHook()(ms);
  else
    PumpMessagesFor(ms);
}

void SetPauseForTests(std::function<void(int32_t)> pause) { PauseHook() = std::move(pause); }

void WaitForAccess(std::string_view text) {
  NotifyRecordAccess(text);
  Pause(1000);
  NotifyRecordAccessEnd();
  Pause(1000);
}

int OpenExisting(std::string_view programPath, bool readOnlyWanted, bool& readOnly) {
  const std::optional<std::string> local = FindExisting(programPath);
  if (!local) {
    errno = ENOENT;
    return -1;
  }
  const std::string path = Cp1252ToUtf8(*local);
  readOnly = readOnlyWanted;
  // Read-write is tried first; if it is refused, the file is reopened read-only and readOnly is
  // set.
  int fd = readOnlyWanted ? -1 : open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    readOnly = true;
  }
  return fd;
}

}  // namespace qv::filelock
