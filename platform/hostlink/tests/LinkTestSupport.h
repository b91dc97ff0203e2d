#pragma once
// A private runtime folder for the link's endpoints, a watchdog, and a second process
// that plays the other side of the link.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

// Every test runs with its own runtime folder and ends within kWatchdogSeconds: a hang
// kills the test process instead of stalling the suite.
class LinkTest : public ::testing::Test {
 protected:
  static constexpr unsigned kWatchdogSeconds = 20;
  void SetUp() override { alarm(kWatchdogSeconds); }
  void TearDown() override { alarm(0); }

  TempDir dir_;
  std::string runtime_ = dir_.Path("run");
  ScopedEnv env_{"QV_RUNTIME_DIR", runtime_};
};

// A forked process running body(reportFd), which writes to the parent through a pipe. The
// child ends after body, or is killed after kChildSeconds at the latest; whatever is left
// is killed and reaped with the object.
class ChildProcess {
 public:
  static constexpr unsigned kChildSeconds = 10;

  explicit ChildProcess(const std::function<void(int reportFd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      close(fds[0]);
      alarm(kChildSeconds);
      body(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    report_ = fds[0];
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    Kill();
    close(report_);
  }

  pid_t Pid() const { return pid_; }

  // Reads one line of the child's report (without its "\n"); empty when the child ended
  // or stayed silent for 5 s.
  std::string ReadLine() {
    std::string line;
    char c;
    pollfd entry{report_, POLLIN, 0};
    while (poll(&entry, 1, 5000) == 1 && read(report_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int report_ = -1;
};

inline void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(2);
}

}  // namespace qv::test
