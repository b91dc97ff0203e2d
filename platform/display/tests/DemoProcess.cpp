/*
 * Starts the demo program with posix_spawn, its standard output piped back to this process and its
 * environment set up for automation. The constructor blocks until the program's first line and
 * takes the endpoint path from it. ReadLine keeps unread bytes in pending_ and splits them at
 * newlines, and LinesThrough is built on it. Call sends one request line to that endpoint. The
 * destructor kills and reaps the child, then closes the pipe.
 */
#include "platform/display/tests/DemoProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/display/AutomationClient.h"
#include "platform/runtime/tests/TestSupport.h"

extern char** environ;

namespace qv::display::test {

DemoProcess::DemoProcess(const std::string& runtimeFolder) {
  int pipeFds[2];
  // If pipe fails, the constructor returns with pid_ and output_ at -1 and endpoint_ empty, so the
  // destructor does nothing.
  if (pipe(pipeFds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // The three variables come first, and the parent's own copies of them are skipped below, so each
  // appears once and always with the test's value.
  std::vector<std::string> environment{"QV_AUTOMATION=1", "QV_RUNTIME_DIR=" + runtimeFolder, "QT_QPA_PLATFORM=" + qv::test::TestPlatform()};
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    if (!text.starts_with("QV_AUTOMATION=") && !text.starts_with("QV_RUNTIME_DIR=") &&
        !text.starts_with("QT_QPA_PLATFORM="))
      environment.emplace_back(text);
  }
  std::vector<char*> envp;
  // envp points into the strings of environment, which must stay alive and unchanged until
  // posix_spawn has returned.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = QV_DISPLAY_DEMO;
  char* argv[] = {program.data(), nullptr};
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that read sees end of file once the child exits; with it
  // open, ReadLine would block forever.
  close(pipeFds[1]);
  output_ = pipeFds[0];
  // "ready " is six characters, so a first line "ready abc" gives the endpoint "abc"; any other
  // first line leaves endpoint_ empty.
  if (const std::optional<std::string> first = ReadLine(); first && first->starts_with("ready "))
    endpoint_ = first->substr(6);
}

DemoProcess::~DemoProcess() {
  if (pid_ > 0) {
    // SIGKILL ends the child at once, and waitpid reaps it so no zombie is left.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

std::optional<std::string> DemoProcess::Call(const std::string& request, const std::vector<std::string>& args) const {
  return CallEndpoint(endpoint_, RequestLine(request, args), 10000);
}

std::optional<std::string> DemoProcess::ReadLine() {
  for (;;) {
    // Lines already buffered are returned before any read, so one chunk holding several lines
    // serves several calls.
    if (const size_t newline = pending_.find('\n'); newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    char chunk[4096];
    const ssize_t got = read(output_, chunk, sizeof chunk);
    // Zero means end of file and a negative value means an error; text after the last newline is
    // then never returned.
    if (got <= 0) return std::nullopt;
    pending_.append(chunk, static_cast<size_t>(got));
  }
}

std::vector<std::string> DemoProcess::LinesThrough(const std::string& prefix) {
  std::vector<std::string> lines;
  // If the output ends before a line with the prefix, the lines read so far are returned.
  while (std::optional<std::string> line = ReadLine()) {
    lines.push_back(*line);
    if (line->starts_with(prefix)) break;
  }
  return lines;
}

}  // namespace qv::display::test
