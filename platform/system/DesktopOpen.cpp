/*
 * Opens a file or address with the desktop's tools. A target without a scheme is first checked as
 * a local file, which turns a missing or unreadable one into a status without starting anything;
 * the opener, xdg-open unless an environment variable names another, then gets the UTF-8 texts.
 * Opening by extension maps the extension through the shared MIME glob files to a type, asks
 * xdg-mime for its default desktop entry, finds that file in the XDG application folders and
 * starts it with gio. Each opener is watched for one second; openers still running then are kept
 * in a shared list, guarded by a mutex, and reaped at later calls.
 */
#include "platform/system/DesktopOpen.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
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
  // local is written only when the file is found, so a caller that gets a failing status keeps its
  // own text.
  const PathResult mapped = MapPath(path);
  if (!mapped) return DesktopOpenStatus::FolderNotFound;
  if (const std::optional<std::string> found = FindExisting(mapped.path)) {
    local = *found;
    return access(Cp1252ToUtf8(local).c_str(), R_OK) == 0 ? DesktopOpenStatus::Started
                                                          : DesktopOpenStatus::AccessDenied;
  }
  struct stat st;
  // A stat failing with EACCES shows a folder on the way cannot be searched, which makes this
  // AccessDenied rather than not found.
  if (stat(Cp1252ToUtf8(mapped.path).c_str(), &st) != 0 && errno == EACCES) return DesktopOpenStatus::AccessDenied;
  const std::string folder = SplitPath(mapped.path).folder;
  // A path with no folder part, or with an existing folder, means only the file is missing.
  return folder.empty() || FindExisting(folder) ? DesktopOpenStatus::FileNotFound : DesktopOpenStatus::FolderNotFound;
}

DesktopOpenResult FromExitStatus(int status) {
  // A killed opener reports 128 plus the signal, so signal 9 gives 137.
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
  // waitpid gives 0 only for a child still running; a reaped pid or an error both drop the entry.
  std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts the program (UTF-8 argument vector) and reads its outcome within the grace time.
DesktopOpenResult StartOpener(std::vector<std::string> texts) {
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp returns an error number rather than setting errno; ENOENT means the opener
  // program was not found.
  if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ))
    return {error == ENOENT ? DesktopOpenStatus::NoHandler : DesktopOpenStatus::Failed, error};

  const auto deadline = std::chrono::steady_clock::now() + kOpenerGrace;
  // Polls every 10 ms, so an opener that fails quickly reports its exit status, while one still
  // running after the grace time counts as started.
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return FromExitStatus(status);
    // EINTR only interrupts this poll; any other failure ends the wait.
    if (done < 0 && errno != EINTR) return {DesktopOpenStatus::Failed, errno};
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard lock(runningMutex);
  // Kept for ReapFinishedOpeners, since nothing else waits for this child.
  running.push_back(pid);
  return {DesktopOpenStatus::Started, 0};
}

// The XDG data folders, the user's first.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  // XDG_DATA_HOME wins over HOME, and an empty value counts as unset.
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) {
    folders.emplace_back(home);
  } else if (const char* user = std::getenv("HOME"); user && *user) {
    folders.push_back(std::string(user) + "/.local/share");
  }
  const char* shared = std::getenv("XDG_DATA_DIRS");
  std::string_view list = shared && *shared ? shared : "/usr/local/share:/usr/share";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    // Empty entries from a leading colon or "::" are skipped; when no colon is left, substr takes
    // the rest of the list.
    if (colon != 0) folders.emplace_back(list.substr(0, colon));
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return folders;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The MIME type whose glob is "*<extension>" ("weight:type:glob" lines, heaviest first).
std::optional<std::string> MimeTypeOf(const std::string& extension) {
  const std::string glob = "*" + extension;
  for (const std::string& folder : DataFolders()) {
    std::ifstream globs(folder + "/mime/globs2");
    for (std::string line; std::getline(globs, line);) {
      const size_t first = line.find(':');
      const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
      // Lines with fewer than two colons and comment lines are skipped.
      if (second == std::string::npos || line.starts_with('#')) continue;
      const size_t end = line.find(':', second + 1);
      // An optional fourth field is cut off by end; without one, end is npos and substr takes the
      // rest of the line. For ".pdf", a line "50:application/pdf:*.pdf" gives application/pdf.
      if (EqualNoCase(std::string_view(line).substr(second + 1, end - second - 1), glob))
        return line.substr(first + 1, second - first - 1);
    }
  }
  return std::nullopt;
}

// The desktop entry xdg-mime names as the type's default application.
std::optional<std::string> DefaultApplicationOf(const std::string& mimeType) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes to the pipe's write end, and the child closes both original
  // ends it inherited.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<std::string> texts{"xdg-mime", "query", "default", mimeType};
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that read sees end of file once the child exits.
  close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  // Reads only if the spawn worked, retrying a read interrupted by a signal.
  for (ssize_t got; error == 0 && (got = read(pipeEnds[0], buffer, sizeof(buffer))) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  if (error != 0) return std::nullopt;
  int status = 0;
  // Waits for the child, so it does not stay a zombie.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back()))) output.pop_back();
  // The trailing newline was trimmed above; a failing exit or empty output gives no entry.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) return std::nullopt;
  return output;
}

std::optional<std::string> DesktopEntryPath(const std::string& entry) {
  // A name holding a slash gives nothing, so only files directly inside an applications folder are
  // found.
  if (entry.find('/') != std::string::npos) return std::nullopt;
  for (const std::string& folder : DataFolders()) {
    const std::string path = folder + "/applications/" + entry;
    struct stat info;
    // Folders are searched user first, and the first regular file found wins.
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
  }
  return std::nullopt;
}

}  // namespace

DesktopOpenResult OpenWithDesktop(std::string_view target, const std::vector<std::string>& arguments) {
  // Each call first reaps openers left running by earlier calls.
  ReapFinishedOpeners();
  std::string local(target);
  if (!HasScheme(target)) {
    // On success local now holds the existing file's path as found, which replaces the text of the
    // target.
    const DesktopOpenStatus status = CheckLocal(target, local);
    if (status != DesktopOpenStatus::Started) return {status, 0};
    // A leading dash would be read as an option, so "./" is put before the name.
    if (local.starts_with('-')) local.insert(0, "./");
  }

  const std::optional<std::string> configured = GetEnvText("QV_DESKTOP_OPENER");
  std::vector<std::string> texts{Cp1252ToUtf8(configured && !configured->empty() ? *configured : "xdg-open"),
                                 Cp1252ToUtf8(local)};
  for (const std::string& argument : arguments) texts.push_back(Cp1252ToUtf8(argument));
  return StartOpener(texts);
}

DesktopOpenResult OpenWithApplicationFor(std::string_view extension, std::string_view path) {
  ReapFinishedOpeners();
  std::string local;
  if (const DesktopOpenStatus status = CheckLocal(path, local); status != DesktopOpenStatus::Started) return {status, 0};
  if (local.starts_with('-')) local.insert(0, "./");
  // A configured type opener is given the extension and the path and replaces the whole MIME
  // lookup.
  if (const std::optional<std::string> configured = GetEnvText("QV_TYPE_OPENER"); configured && !configured->empty())
    return StartOpener({Cp1252ToUtf8(*configured), Cp1252ToUtf8(std::string(extension)), Cp1252ToUtf8(local)});
  const std::optional<std::string> mimeType = MimeTypeOf(Cp1252ToUtf8(std::string(extension)));
  const std::optional<std::string> application = mimeType ? DefaultApplicationOf(*mimeType) : std::nullopt;
  const std::optional<std::string> entry = application ? DesktopEntryPath(*application) : std::nullopt;
  // A failure at any step, from the type to the entry file, reports NoHandler.
  if (!entry) return {DesktopOpenStatus::NoHandler, 0};
  return StartOpener({"gio", "launch", *entry, Cp1252ToUtf8(local)});
}

}  // namespace qv
