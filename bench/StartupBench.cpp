// Start-up: the newest edition's program started as a user starts it, by the host on an
// order of the demo office, offscreen; timed from the program's start until its main window
// is shown and painted, then closed through its automation endpoint. Against a Qt Gui
// program that shows and paints one window, empty or with one line of text in the dialogs'
// face, timed the same way: from its start until its painting is shown. Every program is
// started through qv_bench_spawn_stamp, which notes the moment before the program is
// loaded: the host's log would tell its start only after the host has seen to it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/runtime/tests/TestSupport.h"

extern char** environ;

namespace startup_bench {

using Clock = std::chrono::steady_clock;

// Every wait on the programs ends here; a sanitizer build under load starts slowly.
constexpr auto kPatience = std::chrono::seconds(90);
constexpr std::string_view kOrder = "1001";

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The folders of the runs: the demo office made once, the endpoints' runtime folder, the
// programs' temporary folder, the folder the program makes its installation file in and
// its settings folders.
struct StartupOffice {
  qv::test::TempDir root;
  std::vector<std::string> environment;
  bool ready = false;

  StartupOffice() {
    for (const char* folder : {"run", "tmp", "install", "config", "state"})
      std::filesystem::create_directory(root.Path(folder));
    ::chmod(root.Path("run").c_str(), 0700);
    for (char** variable = environ; *variable; ++variable) {
      const std::string_view text(*variable);
      if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("QV_RUNTIME_DIR=") &&
          !text.starts_with("QV_AUTOMATION=") && !text.starts_with("XDG_RUNTIME_DIR=") &&
          !text.starts_with("TMPDIR=") && !text.starts_with("_INSTALL_DIR=") &&
          !text.starts_with("XDG_CONFIG_HOME=") && !text.starts_with("XDG_STATE_HOME="))
        environment.emplace_back(text);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("QV_AUTOMATION=1");
    environment.push_back("QV_RUNTIME_DIR=" + root.Path("run"));
    environment.push_back("XDG_RUNTIME_DIR=" + root.Path("run"));
    environment.push_back("TMPDIR=" + root.Path("tmp"));
    environment.push_back("_INSTALL_DIR=" + root.Path("install"));
    // The program keeps its window places and the preview's state in the user's settings:
    // every start begins from the same (none), and the user's own stay untouched.
    environment.push_back("XDG_CONFIG_HOME=" + root.Path("config"));
    environment.push_back("XDG_STATE_HOME=" + root.Path("state"));
  }
};

StartupOffice& Office() {
  static StartupOffice office;
  return office;
}

// A child in a process group of its own (so a hung run is ended whole), its standard
// output read through a pipe when asked.
class Child {
 public:
  // `program` is started through the stamp (QV_BENCH_PROGRAM) when given.
  Child(const std::vector<std::string>& arguments, bool readOutput, const std::string& errorFile,
        const std::string& program = {}) {
    int pipeEnds[2] = {-1, -1};
    if (readOutput && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (readOutput) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : Office().environment) envp.push_back(const_cast<char*>(variable.c_str()));
    const std::string stamped = "QV_BENCH_PROGRAM=" + program;
    if (!program.empty()) envp.push_back(const_cast<char*>(stamped.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (readOutput) {
      ::close(pipeEnds[1]);
      output_ = pipeEnds[0];
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }

  bool Started() const { return pid_ > 0; }

  // The next line of its output; nothing at its end or once the deadline has passed.
  std::optional<std::string> ReadLine(Clock::time_point deadline) {
    for (;;) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd ready{output_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char bytes[4096];
      const ssize_t count = ::read(output_, bytes, sizeof bytes);
      if (count <= 0) return std::nullopt;
      buffer_.append(bytes, static_cast<size_t>(count));
    }
  }

  // The first line holding the text, or nothing.
  std::optional<std::string> ReadUntil(std::string_view text, Clock::time_point deadline) {
    while (std::optional<std::string> line = ReadLine(deadline))
      if (line->find(text) != std::string::npos) return line;
    return std::nullopt;
  }

  // True when it ended by itself with exit 0 before the deadline.
  bool EndedWell(Clock::time_point deadline) {
    const timespec pause{0, 1000000};
    while (Clock::now() < deadline) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      if (ended < 0) return false;
      nanosleep(&pause, nullptr);
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffer_;
};

// The value after "<key>=" in a log line, up to the next blank or colon.
std::string Field(const std::string& line, std::string_view key) {
  const size_t start = line.find(std::string(key) + "=");
  if (start == std::string::npos) return {};
  const size_t from = start + key.size() + 1;
  return line.substr(from, line.find_first_of(" :", from) - from);
}

// The moment the stamp's line "spawned at=<ns>" tells: the monotonic clock, as Clock.
Clock::time_point Stamped(const std::string& line) {
  return Clock::time_point(std::chrono::nanoseconds(std::stoll(Field(line, "at"))));
}

// One request to the endpoint, connecting as soon as it accepts; the reply line, or nothing.
std::optional<std::string> Call(const std::string& socketPath, const std::string& request,
                                Clock::time_point deadline) {
  const timespec pause{0, 200000};
  int fd = -1;
  while (fd < 0) {
    if (Clock::now() >= deadline) return std::nullopt;
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      fd = -1;
      nanosleep(&pause, nullptr);
    }
  }
  const std::string line = request + "\n";
  std::string reply;
  if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
    while (reply.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd ready{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char bytes[512];
      const ssize_t count = ::read(fd, bytes, sizeof bytes);
      if (count <= 0) break;
      reply.append(bytes, static_cast<size_t>(count));
    }
  }
  ::close(fd);
  if (reply.find('\n') == std::string::npos) return std::nullopt;
  return reply;
}

bool IsOk(const std::optional<std::string>& reply) {
  return reply && reply->find("\"ok\":true") != std::string::npos;
}

// The host on order 1001 with the program; the time from the program's start (its stamp,
// which the host's standard output carries) to its main window shown and painted: the
// endpoint answers a wait only when the program is idle, its drawing shown.
void StartupOurs(benchmark::State& state) {
  StartupOffice& office = Office();
  if (!office.ready) return qv::bench::Fail(state, "the demo office could not be made");
  const std::string errors = office.root.Path("host.err");
  double withHostMs = 0;
  for (auto _ : state) {
    const auto deadline = Clock::now() + kPatience;
    const auto exec = Clock::now();
    Child host({QV_HOST_PROGRAM, "run", "--data", office.root.Path("office"), "--order", std::string(kOrder),
                "--program", QV_SPAWN_STAMP_PROGRAM},
               true, errors, QV_STARTUP_PROGRAM);
    if (!host.Started()) return qv::bench::Fail(state, "cannot start " QV_HOST_PROGRAM);
    // The host's line and the program's stamp, in either order.
    std::optional<std::string> started, stamp;
    while (!started || !stamp) {
      const std::optional<std::string> line = host.ReadLine(deadline);
      if (!line) return qv::bench::Fail(state, "the host did not start the program (see " + errors + ")");
      if (line->find(" started: ") != std::string::npos) started = line;
      else if (line->starts_with("spawned at=")) stamp = line;
    }
    const auto start = Stamped(*stamp);
    const std::string pid = Field(*started, "pid");
    const std::optional<std::string> announced = host.ReadUntil("pid=" + pid + " post 1585 ", deadline);
    if (!announced) return qv::bench::Fail(state, "the program did not announce its main window");
    const std::string window = Field(*announced, "w");
    const std::string endpoint = office.root.Path("run/auto-" + pid);
    const std::string shown = Call(endpoint, "{\"request\":\"wait\",\"args\":[\"" + window + "\",\"60000\"]}", deadline)
                                  .value_or("no answer");
    const auto painted = Clock::now();
    if (shown.find("\"ok\":true") == std::string::npos)
      return qv::bench::Fail(state, "the main window did not show: " + shown);
    state.SetIterationTime(MsBetween(start, painted) / 1000);
    withHostMs += MsBetween(exec, painted);
    if (!IsOk(Call(endpoint, "{\"request\":\"close\",\"args\":[\"" + window + "\"]}", deadline)))
      return qv::bench::Fail(state, "the program did not take the close");
    if (!host.ReadUntil("pid=" + pid + " ended: exit=0 ", deadline))
      return qv::bench::Fail(state, "the program did not end well (see " + errors + ")");
    if (!host.EndedWell(deadline)) return qv::bench::Fail(state, "the host did not end well");
  }
  state.counters["with_host_ms"] = benchmark::Counter(withHostMs, benchmark::Counter::kAvgIterations);
}

// From the window program's start (its stamp) until it says its window's painting is
// shown; its end is not measured. With `text` it draws one line of text.
void StartupWindow(benchmark::State& state, bool text) {
  const std::string errors = Office().root.Path("window.err");
  std::vector<std::string> arguments = {QV_SPAWN_STAMP_PROGRAM};
  if (text) arguments.push_back("--text");
  for (auto _ : state) {
    const auto deadline = Clock::now() + kPatience;
    Child window(arguments, true, errors, QV_EMPTY_WINDOW_PROGRAM);
    const std::optional<std::string> stamp = window.ReadUntil("spawned at=", deadline);
    if (!window.Started() || !stamp || !window.ReadUntil("painted", deadline))
      return qv::bench::Fail(state, "the window did not show (see " + errors + ")");
    state.SetIterationTime(MsBetween(Stamped(*stamp), Clock::now()) / 1000);
    if (!window.EndedWell(deadline)) return qv::bench::Fail(state, "the window did not end (see " + errors + ")");
  }
}

// The demo office, made once by the host's setup.
bool MakeDemoOffice() {
  StartupOffice& office = Office();
  Child setup({QV_HOST_PROGRAM, "setup", "--data", office.root.Path("office"), "--demo"}, false,
              office.root.Path("setup.err"));
  office.ready = setup.Started() && setup.EndedWell(Clock::now() + kPatience);
  return office.ready;
}

}  // namespace startup_bench

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  startup_bench::MakeDemoOffice();
  qv::bench::RegisterPair(
      "start-up", startup_bench::StartupOurs, [](benchmark::State& state) { startup_bench::StartupWindow(state, false); },
      smoke, qv::bench::Timing::kManual);
  qv::bench::Register(
      "start-up/window with text", [](benchmark::State& state) { startup_bench::StartupWindow(state, true); }, smoke,
      qv::bench::Timing::kManual);
  return qv::bench::RunRegistered(argc, argv);
}
