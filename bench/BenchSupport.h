#pragma once
// What every benchmark program shares: the smoke flag, registration of a pair of
// benchmarks (ours and the baseline doing the same work) and the program's main.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

extern char** environ;

namespace qv::bench {

// "--smoke": each benchmark runs once at its smallest size, so the build's test run proves
// the programs still work without judging a time.
inline bool TakeSmokeFlag(int& argc, char** argv) {
  bool smoke = false;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--smoke") == 0) smoke = true;
    else argv[kept++] = argv[i];
  }
  argc = kept;
  return smoke;
}

using BenchFunction = std::function<void(benchmark::State&)>;

// Real time of the whole iteration, or the part the benchmark times itself
// (State::SetIterationTime), when the iteration also holds work that is not measured.
enum class Timing { kReal, kManual };

inline void Register(const std::string& name, BenchFunction function, bool smoke, Timing timing = Timing::kReal) {
  benchmark::internal::Benchmark* registered =
      benchmark::RegisterBenchmark(name.c_str(), function)->Unit(benchmark::kMillisecond);
  if (timing == Timing::kManual) registered->UseManualTime();
  else registered->UseRealTime();
  if (smoke) registered->Iterations(1);
}

// Registers "<row>/ours" and "<row>/baseline"; scripts/bench.sh pairs them by the row name.
inline void RegisterPair(const std::string& row, BenchFunction ours, BenchFunction baseline, bool smoke,
                         Timing timing = Timing::kReal) {
  Register(row + "/ours", ours, smoke, timing);
  Register(row + "/baseline", baseline, smoke, timing);
}

// A benchmark that cannot do its work stops with an error, and the program fails.
inline bool& AnyFailed() {
  static bool failed = false;
  return failed;
}

inline void Fail(benchmark::State& state, const std::string& message) {
  AnyFailed() = true;
  state.SkipWithError(message.c_str());
}

inline double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // Linux reports KiB
}

// Whether strace is tracing this process.
inline bool Traced() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("TracerPid:")) return std::atoi(line.c_str() + 10) != 0;
  return false;
}

// The system calls the work makes, counted by strace attached to this process; nothing
// when strace is missing or may not attach. The few calls of attaching and stopping it
// count too.
inline std::optional<long> CountSystemCalls(const std::function<void()>& work) {
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
  char report[] = "/tmp/qv-bench-strace-XXXXXX";
  const int fd = mkstemp(report);
  if (fd < 0) return std::nullopt;
  close(fd);
  const std::string self = std::to_string(getpid());
  const char* argv[] = {"strace", "-c", "-q", "-o", report, "-p", self.c_str(), nullptr};
  pid_t strace = -1;
  if (posix_spawnp(&strace, "strace", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    unlink(report);
    return std::nullopt;
  }
  const timespec pause{0, 1000000};
  bool attached = false;
  for (int wait = 0; wait < 10000 && !attached; ++wait) {
    if (waitpid(strace, nullptr, WNOHANG) == strace) {  // it could not attach
      unlink(report);
      return std::nullopt;
    }
    attached = Traced();
    if (!attached) nanosleep(&pause, nullptr);
  }
  if (attached) work();
  kill(strace, SIGINT);
  waitpid(strace, nullptr, 0);
  // The last line: "100.00 <seconds> <usecs/call> <calls> [<errors>] total".
  std::ifstream summary(report);
  std::string line, last;
  while (std::getline(summary, line))
    if (line.find("total") != std::string::npos) last = line;
  unlink(report);
  std::istringstream fields(last);
  std::string percent, seconds, perCall;
  long calls = 0;
  if (!attached || !(fields >> percent >> seconds >> perCall >> calls)) return std::nullopt;
  return calls;
}

inline int RunRegistered(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return AnyFailed() ? 1 : 0;
}

}  // namespace qv::bench
