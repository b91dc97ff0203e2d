#pragma once
// Another process holding the exclusive lock of a file, as another host (of a computer of
// the same name, say) or any other process may, until the test releases it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace qv::test {

class LockHolder {
 public:
  // Holds the lock of the file at the path (UTF-8), made when missing, once it returns.
  explicit LockHolder(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // Nothing of the test's stays open here (a lock of its own would outlive its close).
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != ready[1] && fd != release[0]) close(fd);
      const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      while (read(release[0], &byte, 1) > 0) {
      }
      _exit(0);  // the kernel releases the lock
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the lock of " << path << " was not taken";
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  pid_t Pid() const { return pid_; }

  // Ends the holder, and so its lock.
  void Release() {
    if (release_ < 0) return;
    close(release_);
    release_ = -1;
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

}  // namespace qv::test
