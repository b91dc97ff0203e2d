#pragma once
// Helpers for tests that touch the environment and the file system.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace qv::test {

// Sets (or, with nullopt, removes) an environment variable and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The Qt platform of the programs a test starts: offscreen, unless the test runs on the
// private X server (cmake/test-x-server.sh sets QV_TEST_PLATFORM to "xcb" there).
inline std::string TestPlatform() {
  const char* platform = getenv("QV_TEST_PLATFORM");
  return platform && *platform ? platform : "offscreen";
}

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // The folder's path (ASCII, so it is the same in 1252 and UTF-8), or a path below it.
  std::string Path(const std::string& below = {}) const { return below.empty() ? path_ : path_ + "/" + below; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& utf8Path, std::string_view bytes) {
  std::ofstream(utf8Path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& utf8Path) {
  std::ifstream in(utf8Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qv::test
