/*
 * Searches each folder on PATH, or /usr/bin when PATH is unset, for openbox and spawns it with
 * session management off; the destructor sends SIGTERM and reaps it, so the manager lives as long
 * as the object.
 */
#include "platform/display/tests/support/WindowManager.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace qv::display::test {

WindowManager::WindowManager() {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/bin";
  for (size_t start = 0; start <= folders.size();) {
    // npos is clamped to the string's end, so the last folder, with no colon after it, is tried
    // too.
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "openbox";
    if (std::filesystem::exists(candidate)) {
      program_ = candidate.string();
      break;
    }
    start = end + 1;
  }
  if (program_.empty()) return;
  char* argv[] = {program_.data(), const_cast<char*>("--sm-disable"), nullptr};
  if (posix_spawn(&pid_, program_.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace qv::display::test
