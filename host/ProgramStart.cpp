/*
 * Starts a program in a fresh folder of its own, and removes such folders that ended hosts left.
 * StartProgram passes the folder as the last argument and spawns with standard input from
 * /dev/null. It opens a pidfd for the exit, and removes the folder on any later failure.
 * RemoveStaleProgramFolders keeps a folder whose named host still runs.
 */
#include "host/ProgramStart.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/runtime/CodePage.h"
#include "platform/system/SystemInfo.h"

extern char** environ;

namespace qv {

std::optional<StartedProgram> StartProgram(std::string_view program, std::vector<std::string> arguments,
                                           std::string& error) {
  // The pid in the name lets RemoveStaleProgramFolders test whether the host lives. mkdtemp
  // replaces the six X in place, so the string's own buffer is passed.
  std::string folder = Cp1252ToUtf8(TempFolder()) + "quovel-" + std::to_string(getpid()) + "-XXXXXX";
  if (!mkdtemp(folder.data())) {
    error = "cannot make the program's folder: " + Utf8ToCp1252(std::strerror(errno));
    return std::nullopt;
  }
  const auto fail = [&](int code) -> std::optional<StartedProgram> {
    error = "cannot start " + std::string(program) + ": " + Utf8ToCp1252(std::strerror(code));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return std::nullopt;
  };

  // argv[0] is also the path posix_spawn runs, and posix_spawn does not search PATH.
  arguments.insert(arguments.begin(), std::string(program));
  arguments.push_back(Utf8ToCp1252(folder));
  std::vector<std::string> local;
  for (const std::string& argument : arguments) local.push_back(Cp1252ToUtf8(argument));
  std::vector<char*> argv;
  for (std::string& argument : local) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // The host reads its own commands from standard input; the program gets none.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return fail(spawned);

  // Without a pidfd the child is killed and reaped, so no running program or zombie outlives its
  // removed folder.
  const int exitWatch = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (exitWatch < 0) {
    const int code = errno;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return fail(code);
  }
  return StartedProgram{pid, exitWatch, Utf8ToCp1252(folder)};
}

std::vector<std::string> RemoveStaleProgramFolders() {
  std::vector<std::string> removed;
  const std::string temp = Cp1252ToUtf8(TempFolder());
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
    const std::string name = entry.path().filename().string();
    // Example: in "quovel-4321-a1B2c3" the dash is at 11, the pid has 4 digits, and the size is 11
    // + 7 = 18. A dash past 16 would mean more than 9 digits.
    const size_t dash = name.find('-', 7);
    if (!name.starts_with("quovel-") || dash == std::string::npos || dash == 7 || dash > 16 ||
        name.size() != dash + 7 || name.find_first_not_of("0123456789", 7) != dash)
      continue;
    const pid_t host = static_cast<pid_t>(std::stol(name.substr(7, dash - 7)));
    struct stat info {};
    // Kept unless it is a real directory of this user and not this host's own, and kill(pid, 0)
    // reports ESRCH. A live pid or EPERM keeps it.
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        host == getpid() || kill(host, 0) == 0 || errno != ESRCH)
      continue;
    std::error_code ignored;
    if (std::filesystem::remove_all(entry.path(), ignored) != static_cast<std::uintmax_t>(-1))
      removed.push_back(Utf8ToCp1252(entry.path().string()));
  }
  return removed;
}

}  // namespace qv
