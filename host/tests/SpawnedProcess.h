#pragma once
// A program started by a test without a shell: its standard input is a pipe the test
// writes to, its output and its errors are read line by line. A process still running
// is killed and reaped with the object.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace qv::test {

class SpawnedProcess {
 public:
  enum Stream { Out = 0, Err = 1 };

  // `environment`: variables ("NAME=value") set for the program beside the test's own, which
  // they replace.
  explicit SpawnedProcess(std::vector<std::string> argv, const std::vector<std::string>& environment = {}) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable)
      if (!Replaced(*variable, environment)) variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    fds_[Out] = out[0];
    fds_[Err] = err[0];
    if (spawned != 0) throw std::runtime_error("posix_spawn " + argv[0]);
  }
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;
  ~SpawnedProcess() {
    Kill(SIGKILL);
    Wait();
    CloseInput();
    close(fds_[Out]);
    close(fds_[Err]);
  }

  pid_t Pid() const { return pid_; }

  void Write(std::string_view line) {
    const std::string text = std::string(line) + "\n";
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("write to the process");
  }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  // The first line of the stream holding the text, waiting for it up to the time; ""
  // when none came.
  std::string WaitFor(Stream stream, std::string_view text, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      for (const std::string& line : lines_[stream])
        if (line.find(text) != std::string::npos) return line;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !ReadSome(static_cast<int>(left))) return {};
    }
  }

  // The lines read so far, after reading what has come by now.
  const std::vector<std::string>& Lines(Stream stream) {
    while (ReadSome(0)) {
    }
    return lines_[stream];
  }

  // The exit code; -1 when it ended by a signal or is still running after the time.
  int Wait(int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      ReadSome(10);
    }
    pid_ = 0;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  void Kill(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

 private:
  // Whether the variable ("NAME=value") is among those given, by its name.
  static bool Replaced(std::string_view variable, const std::vector<std::string>& given) {
    const std::string_view name = variable.substr(0, variable.find('=') + 1);
    return std::any_of(given.begin(), given.end(), [&](const std::string& own) { return own.starts_with(name); });
  }

  // Reads what either stream has within the time; false when nothing came. An ended
  // stream is no longer watched (its writers may be gone while the other's remain).
  bool ReadSome(int timeoutMs) {
    if (ended_[Out] && ended_[Err]) return false;
    pollfd watched[2];
    for (int stream : {Out, Err}) watched[stream] = {ended_[stream] ? -1 : fds_[stream], POLLIN, 0};
    if (poll(watched, 2, timeoutMs) <= 0) return false;
    for (int stream : {Out, Err}) {
      if (watched[stream].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = read(fds_[stream], buffer, sizeof buffer);
      if (count <= 0) {
        ended_[stream] = true;
        continue;
      }
      partial_[stream].append(buffer, static_cast<size_t>(count));
      for (size_t end; (end = partial_[stream].find('\n')) != std::string::npos; partial_[stream].erase(0, end + 1))
        lines_[stream].push_back(partial_[stream].substr(0, end));
    }
    return true;
  }

  pid_t pid_ = 0;
  int status_ = 0;
  int input_ = -1;
  int fds_[2] = {-1, -1};
  bool ended_[2] = {false, false};
  std::string partial_[2];
  std::vector<std::string> lines_[2];
};

}  // namespace qv::test
