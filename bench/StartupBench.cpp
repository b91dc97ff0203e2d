// Start-up: the newest edition's program started offscreen, from exec until its main
// window has been painted and it has closed again, against a Qt Gui program that shows
// and paints one empty window and exits. The program is closed through its automation
// endpoint, which answers once the program is idle with its window shown.

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/runtime/tests/TestSupport.h"

extern char** environ;

namespace {

// The child's environment: ours plus the display and the runtime folder of the endpoint.
std::vector<std::string> ChildEnvironment(const std::string& runtimeFolder) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view text(*variable);
    if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("QV_RUNTIME_DIR=") &&
        !text.starts_with("QV_AUTOMATION=") && !text.starts_with("XDG_RUNTIME_DIR="))
      variables.emplace_back(text);
  }
  variables.push_back("QT_QPA_PLATFORM=offscreen");
  variables.push_back("QV_RUNTIME_DIR=" + runtimeFolder);
  variables.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
  variables.push_back("QV_AUTOMATION=1");
  return variables;
}

pid_t Start(const std::string& program, const std::vector<std::string>& environment) {
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

bool EndedWell(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sends "close" once the endpoint exists and reads the reply; false when the program ended
// first or never opened its endpoint (then it is killed).
bool CloseThroughEndpoint(pid_t pid, const std::string& socketPath) {
  const timespec pause{0, 200000};
  for (int attempt = 0;; ++attempt) {
    if (attempt == 150000) {  // 30 s
      ::kill(pid, SIGKILL);
      return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string request = "{\"request\":\"close\",\"args\":[]}\n";
      const bool sent = ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
      char reply[256];
      const bool answered = sent && ::read(fd, reply, sizeof reply) > 0;
      ::close(fd);
      return answered;
    }
    ::close(fd);
    if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
    nanosleep(&pause, nullptr);
  }
}

void StartupOurs(benchmark::State& state) {
  const qv::test::TempDir runtime;
  ::chmod(runtime.Path().c_str(), 0700);
  const std::vector<std::string> environment = ChildEnvironment(runtime.Path());
  for (auto _ : state) {
    const pid_t pid = Start(QV_STARTUP_PROGRAM, environment);
    if (pid < 0) return qv::bench::Fail(state, "cannot start " QV_STARTUP_PROGRAM);
    const bool closed = CloseThroughEndpoint(pid, runtime.Path("auto-" + std::to_string(pid)));
    if (!EndedWell(pid) || !closed) return qv::bench::Fail(state, "the program did not start and close");
  }
}

void StartupBaseline(benchmark::State& state) {
  const qv::test::TempDir runtime;
  ::chmod(runtime.Path().c_str(), 0700);
  const std::vector<std::string> environment = ChildEnvironment(runtime.Path());
  for (auto _ : state) {
    const pid_t pid = Start(QV_EMPTY_WINDOW_PROGRAM, environment);
    if (pid < 0 || !EndedWell(pid)) return qv::bench::Fail(state, "the empty window did not show and end");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  // Until the program is built only the baseline runs; the table shows the row as open.
  // The smoke run checks the baseline only: the program needs an office to show its window.
  if (!smoke && std::filesystem::exists(QV_STARTUP_PROGRAM)) {
    qv::bench::RegisterPair("start-up", StartupOurs, StartupBaseline, smoke);
  } else {
    qv::bench::Register("start-up/baseline", StartupBaseline, smoke);
  }
  return qv::bench::RunRegistered(argc, argv);
}
