#pragma once
// openbox on the test's X server, for the tests that run under a window manager: found on
// the path (scripts/deps.sh installs it), started with the object and ended with it.

#include <sys/types.h>

#include <string>

namespace qv::display::test {

class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Found() const { return !program_.empty(); }
  bool Started() const { return pid_ > 0; }

 private:
  std::string program_;
  pid_t pid_ = -1;
};

}  // namespace qv::display::test
