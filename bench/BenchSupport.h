#pragma once
// What every benchmark program shares: the smoke flag, registration of a pair of
// benchmarks (ours and the baseline doing the same work) and the program's main.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <string>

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

inline int RunRegistered(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return AnyFailed() ? 1 : 0;
}

}  // namespace qv::bench
