#include "platform/system/DesktopOpen.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"

namespace qv {
namespace {

constexpr auto kOpenerGrace = std::chrono::seconds(1);

bool HasScheme(std::string_view target) {
  const size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!isLetter(target[0])) return false;
  for (char c : target.substr(0, colon))
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  return true;
}

// Why a program path cannot be opened; Started when it can.
DesktopOpenStatus CheckLocal(std::string_view path, std::string& local) {
  const PathResult mapped = MapPath(path);
  if (!mapped) return DesktopOpenStatus::FolderNotFound;
  if (const std::optional<std::string> found = FindExisting(mapped.path)) {
    local = *found;
    return access(Cp1252ToUtf8(local).c_str(), R_OK) == 0 ? DesktopOpenStatus::Started
                                                          : DesktopOpenStatus::AccessDenied;
  }
  struct stat st;
  if (stat(Cp1252ToUtf8(mapped.path).c_str(), &st) != 0 && errno == EACCES) return DesktopOpenStatus::AccessDenied;
  const std::string folder = SplitPath(mapped.path).folder;
  return folder.empty() || FindExisting(folder) ? DesktopOpenStatus::FileNotFound : DesktopOpenStatus::FolderNotFound;
}

DesktopOpenResult FromExitStatus(int status) {
  if (WIFSIGNALED(status)) return {DesktopOpenStatus::Failed, 128 + WTERMSIG(status)};
  switch (WEXITSTATUS(status)) {
    case 0: return {DesktopOpenStatus::Started, 0};
    case 2: return {DesktopOpenStatus::FileNotFound, 0};
    case 3:
    case 4: return {DesktopOpenStatus::NoHandler, 0};
    case 5: return {DesktopOpenStatus::AccessDenied, 0};
    default: return {DesktopOpenStatus::Failed, WEXITSTATUS(status)};
  }
}

// Openers that outlived their grace time; reaped at later calls so that none stays a zombie.
std::mutex runningMutex;
std::vector<pid_t> running;

void ReapFinishedOpeners() {
  std::lock_guard lock(runningMutex);
  std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

DesktopOpenResult OpenWithDesktop(std::string_view target, const std::vector<std::string>& arguments) {
  ReapFinishedOpeners();
  std::string local(target);
  if (!HasScheme(target)) {
    const DesktopOpenStatus status = CheckLocal(target, local);
    if (status != DesktopOpenStatus::Started) return {status, 0};
    if (local.starts_with('-')) local.insert(0, "./");
  }

  const std::optional<std::string> configured = GetEnvText("QV_DESKTOP_OPENER");
  std::vector<std::string> texts{Cp1252ToUtf8(configured && !configured->empty() ? *configured : "xdg-open"),
                                 Cp1252ToUtf8(local)};
  for (const std::string& argument : arguments) texts.push_back(Cp1252ToUtf8(argument));
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ))
    return {error == ENOENT ? DesktopOpenStatus::NoHandler : DesktopOpenStatus::Failed, error};

  const auto deadline = std::chrono::steady_clock::now() + kOpenerGrace;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return FromExitStatus(status);
    if (done < 0 && errno != EINTR) return {DesktopOpenStatus::Failed, errno};
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard lock(runningMutex);
  running.push_back(pid);
  return {DesktopOpenStatus::Started, 0};
}

}  // namespace qv
