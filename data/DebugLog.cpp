#include "data/DebugLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <optional>
#include <string>

#include "base/ComputerUserName.h"
#include "base/PathList.h"
#include "base/PumpedWait.h"
#include "base/Settings.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"

namespace {

constexpr int kOpenAttempts = 3;
constexpr int32_t kRetryWaitMs = 1000;

std::atomic<int> g_switch{-1};  // -1 not read yet, else 0 or 1

// The local time as asctime writes it, without its line feed: "Wed Jun 30 21:49:08 1993".
// Written here so that it never depends on a locale.
std::string AscTimeText() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return qv::Format("%s %s%3d %02d:%02d:%02d %d", kDays[parts.tm_wday], kMonths[parts.tm_mon], parts.tm_mday,
                    parts.tm_hour, parts.tm_min, parts.tm_sec, parts.tm_year + 1900);
}

// The log file's path for the C library, or nothing when the data path is unknown or
// cannot be mapped.
std::optional<std::string> LogFilePath() {
  if (!TryGetDataPath()) return std::nullopt;
  std::string name = "QVDebug.txt";
  ResolvePathList(name, "$$D");
  if (name.starts_with("->?<-")) return std::nullopt;  // the data path gave no folder
  const qv::PathResult local = qv::MapPathForWriting(name);
  if (!local) return std::nullopt;
  return qv::Cp1252ToUtf8(local.path);
}

int OpenForAppending(const std::string& path) {
  int fd;
  do fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

bool IsDebugLogOn() {
  int on = g_switch.load();
  if (on < 0) {
    on = IsSettingYes("DEBUG") ? 1 : 0;
    g_switch.store(on);
  }
  return on == 1;
}

void AppendDebugLogLine(std::string_view text) {
  const std::string line = qv::Format("C:%s U:%s Z:%s T: %s\r\n", GetComputerNameText(), GetUserNameText(),
                                      AscTimeText(), text.substr(0, kDebugLogTextMax));
  const std::optional<std::string> path = LogFilePath();
  if (!path) return;
  int fd = OpenForAppending(*path);
  for (int attempt = 1; fd < 0 && attempt < kOpenAttempts; ++attempt) {
    PumpMessagesFor(kRetryWaitMs, QuitRequests::Keep);  // logging never ends the program
    fd = OpenForAppending(*path);
  }
  if (fd < 0) return;
  WriteAll(fd, line);
  ::close(fd);
}

void ForgetDebugSwitchForTests() { g_switch.store(-1); }
