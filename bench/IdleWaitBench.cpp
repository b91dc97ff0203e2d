// The display's idle wait (platform/display) on the real clock, with Qt's offscreen
// platform: a thread idle in GetMessage on a published window must take a message that
// arrives over the host link at once, fire a timer at its time and sleep meanwhile.
// - link message: from the post of another thread through a link client (a connection on
//   the window's endpoint, as another process makes) to the message's dispatch;
// - 50 ms timer: how late its WM_TIMER is dispatched;
// - idle: the process's CPU seconds over an idle interval (a timer of 2 s), as the counter
//   "cpu_seconds"; a busy loop shows as a figure near the interval.
// Each against the least a thread can do: blocked in poll() on a pipe, woken by a write
// or by its time-out.

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "bench/BenchSupport.h"
#include "platform/display/Display.h"
#include "platform/hostlink/LinkClient.h"
#include "platform/hostlink/WindowLink.h"
#include "platform/win32/Message.h"
#include "platform/win32/Timer.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowCreation.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr UINT kLinkMessage = 1589;
constexpr UINT_PTR kTimer = 1;
constexpr milliseconds kTimerPeriod{50};
// How long the posting thread waits before it posts, so the idle thread is in its wait.
constexpr milliseconds kSettle{5};
milliseconds idleInterval{2000};

HWND g_window = nullptr;
std::optional<SteadyClock::time_point> g_arrived;

LRESULT IdleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kLinkMessage || message == WM_TIMER) {
    g_arrived = SteadyClock::now();
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Runs the thread's loop until the awaited message has been dispatched; when it was.
SteadyClock::time_point RunUntilArrived() {
  for (MSG msg; !g_arrived && GetMessage(&msg, nullptr, 0, 0);) DispatchMessage(&msg);
  return g_arrived.value_or(SteadyClock::now());
}

double Seconds(SteadyClock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double Late(SteadyClock::time_point set, SteadyClock::time_point fired, milliseconds period) {
  return std::max(0.0, Seconds(fired - set - period));
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A pipe a thread waits on in poll().
class Pipe {
 public:
  Pipe() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool Usable() const { return fds_[0] >= 0; }
  bool Write() const { return write(fds_[1], "x", 1) == 1; }
  // True when a byte came (and was taken) before the time-out.
  bool Wait(int timeoutMs) const {
    pollfd entry{fds_[0], POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) != 1) return false;
    char byte;
    return read(fds_[0], &byte, 1) == 1;
  }

 private:
  int fds_[2];
};

void LinkMessageOurs(benchmark::State& state) {
  for (auto _ : state) {
    g_arrived.reset();
    SteadyClock::time_point posted;
    bool queued = false;
    std::thread poster([&] {
      std::this_thread::sleep_for(kSettle);
      posted = SteadyClock::now();
      queued = qv::LinkClient().Post(qv::HandleValue(g_window), kLinkMessage, 0, 0);
      if (!queued) PostMessage(g_window, kLinkMessage, 0, 0);  // ends the wait all the same
    });
    const SteadyClock::time_point dispatched = RunUntilArrived();
    poster.join();
    if (!queued) return qv::bench::Fail(state, "the link refused the post");
    state.SetIterationTime(Seconds(dispatched - posted));
  }
}

void LinkMessageBaseline(benchmark::State& state) {
  Pipe pipe;
  if (!pipe.Usable()) return qv::bench::Fail(state, "no pipe");
  for (auto _ : state) {
    SteadyClock::time_point posted;
    std::thread poster([&] {
      std::this_thread::sleep_for(kSettle);
      posted = SteadyClock::now();
      pipe.Write();
    });
    const bool woken = pipe.Wait(-1);
    const SteadyClock::time_point arrived = SteadyClock::now();
    poster.join();
    if (!woken) return qv::bench::Fail(state, "the pipe's wait failed");
    state.SetIterationTime(Seconds(arrived - posted));
  }
}

void TimerOurs(benchmark::State& state) {
  for (auto _ : state) {
    g_arrived.reset();
    const SteadyClock::time_point set = SteadyClock::now();
    if (!SetTimer(g_window, kTimer, static_cast<UINT>(kTimerPeriod.count()), nullptr))
      return qv::bench::Fail(state, "no timer");
    const SteadyClock::time_point fired = RunUntilArrived();
    KillTimer(g_window, kTimer);
    state.SetIterationTime(Late(set, fired, kTimerPeriod));
  }
}

void TimerBaseline(benchmark::State& state) {
  Pipe pipe;
  if (!pipe.Usable()) return qv::bench::Fail(state, "no pipe");
  for (auto _ : state) {
    const SteadyClock::time_point set = SteadyClock::now();
    pipe.Wait(static_cast<int>(kTimerPeriod.count()));
    state.SetIterationTime(Late(set, SteadyClock::now(), kTimerPeriod));
  }
}

// Timed: the idle interval (real time); the figure that counts is the counter.
void IdleOurs(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    g_arrived.reset();
    const double before = ProcessCpuSeconds();
    const SteadyClock::time_point set = SteadyClock::now();
    if (!SetTimer(g_window, kTimer, static_cast<UINT>(idleInterval.count()), nullptr))
      return qv::bench::Fail(state, "no timer");
    const SteadyClock::time_point fired = RunUntilArrived();
    KillTimer(g_window, kTimer);
    cpu += ProcessCpuSeconds() - before;
    state.SetIterationTime(Seconds(fired - set));
  }
  state.counters["cpu_seconds"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void IdleBaseline(benchmark::State& state) {
  Pipe pipe;
  if (!pipe.Usable()) return qv::bench::Fail(state, "no pipe");
  double cpu = 0;
  for (auto _ : state) {
    const double before = ProcessCpuSeconds();
    const SteadyClock::time_point set = SteadyClock::now();
    pipe.Wait(static_cast<int>(idleInterval.count()));
    cpu += ProcessCpuSeconds() - before;
    state.SetIterationTime(Seconds(SteadyClock::now() - set));
  }
  state.counters["cpu_seconds"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// The times are far below the time-driven iteration count's reach (a lateness of 0.1 ms
// would take thousands of 50 ms timers), so each benchmark runs a fixed number of times.
void RegisterPair(const std::string& row, qv::bench::BenchFunction ours, qv::bench::BenchFunction baseline,
                  int iterations, bool smoke) {
  for (auto& [side, function] : {std::pair{"/ours", ours}, std::pair{"/baseline", baseline}})
    benchmark::RegisterBenchmark((row + side).c_str(), function)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(smoke ? 1 : iterations);
}

// The link's endpoints live in a runtime folder of the run, removed at its end.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    std::string pattern = (fs::temp_directory_path() / "qv-bench-idle-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~RuntimeFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  if (smoke) idleInterval = milliseconds(20);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  RuntimeFolder folder;
  if (folder.Path().empty() || setenv("QV_RUNTIME_DIR", folder.Path().c_str(), 1) != 0) {
    std::fprintf(stderr, "no runtime folder\n");
    return 1;
  }
  qv::WindowLink link;
  if (!link.Error().empty()) {
    std::fprintf(stderr, "the link is off: %s\n", link.Error().c_str());
    return 1;
  }
  qv::display::Display display(argv[0], &link);
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = IdleProc;
  windowClass.lpszClassName = "IdleWait";
  RegisterClass(&windowClass);
  g_window = CreateWindowEx(0, "IdleWait", "idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
  if (!g_window || !link.Publish(g_window)) {
    std::fprintf(stderr, "the window could not be published\n");
    return 1;
  }
  for (MSG msg; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&msg);

  RegisterPair("idle wait, link message", LinkMessageOurs, LinkMessageBaseline, 20, smoke);
  RegisterPair("idle wait, 50 ms timer late", TimerOurs, TimerBaseline, 10, smoke);
  RegisterPair("idle wait, CPU over 2 s", IdleOurs, IdleBaseline, 1, smoke);
  const int result = qv::bench::RunRegistered(argc, argv);
  DestroyWindow(g_window);
  return result;
}
