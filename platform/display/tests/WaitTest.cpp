#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <chrono>

#include "platform/display/DisplayWindow.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/hostlink/WindowLink.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/system/Clock.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Timer.h"

extern char** environ;

namespace qv::display::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr UINT kHostMessage = 1589;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the thread's loop until the awaited message has arrived.
steady_clock::time_point RunUntil(std::optional<steady_clock::time_point>& arrived) {
  for (MSG msg; !arrived && GetMessage(&msg, nullptr, 0, 0);) DispatchMessage(&msg);
  return arrived.value_or(steady_clock::time_point{});
}

class WaitTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    SetClock(nullptr);  // real time: the waits are measured
  }
};

TEST_F(WaitTest, IdleThreadTakesLinkMessagesAndTimersPromptlyAndSleeps) {
  qv::test::TempDir folder;
  qv::test::ScopedEnv runtime("QV_RUNTIME_DIR", folder.Path());
  WindowLink link;
  ASSERT_EQ(link.Error(), "");
  display().UseLink(&link);
  const HWND window = MakeWindow("host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 200, 100});
  ASSERT_TRUE(link.Publish(window));
  std::optional<steady_clock::time_point> arrived;
  onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == kHostMessage || message == WM_TIMER) arrived = steady_clock::now();
    return std::nullopt;
  };
  Pump();

  // A message from another process.
  std::string program = QV_DISPLAY_DEMO;
  std::string handle = std::to_string(HandleValue(window));
  std::string number = std::to_string(kHostMessage);
  char post[] = "--post";
  char* argv[] = {program.data(), post, handle.data(), number.data(), nullptr};
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  const steady_clock::time_point dispatched = RunUntil(arrived);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  char when[32] = {};
  EXPECT_GT(read(output[0], when, sizeof when - 1), 0);
  close(output[0]);
  const steady_clock::time_point posted{std::chrono::nanoseconds(std::atoll(when))};
  EXPECT_LT(dispatched - posted, milliseconds(100));

  // A 50 ms timer.
  arrived.reset();
  const steady_clock::time_point set = steady_clock::now();
  SetTimer(window, 1, 50, nullptr);
  const milliseconds late = std::chrono::duration_cast<milliseconds>(RunUntil(arrived) - set) - milliseconds(50);
  KillTimer(window, 1);
  EXPECT_LT(late, milliseconds(100));

  // Two idle seconds: the thread sleeps in its wait.
  arrived.reset();
  const double before = CpuSeconds();
  SetTimer(window, 2, 2000, nullptr);
  RunUntil(arrived);
  KillTimer(window, 2);
  EXPECT_LT(CpuSeconds() - before, 0.05);
  display().UseLink(nullptr);
}

TEST_F(WaitTest, LoopOfPeeksRepaintsAndSeesTheWindowSystemsClose) {
  COLORREF colour = RGB(255, 0, 0);
  const HWND window = MakeWindow("pumped", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 200, 100});
  onMessage = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(target, &paint);
    RECT client{};
    GetClientRect(target, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(target, &paint);
    return 0;
  };
  Pump();
  DisplayWindow* shown = display().WindowOf(window);
  ASSERT_TRUE(shown);
  const auto peekSteps = [] {
    for (int step = 0; step < 3; ++step)
      for (MSG msg; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&msg);
  };
  colour = RGB(0, 0, 255);
  InvalidateRect(window, nullptr, TRUE);
  peekSteps();
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT client{};
  ClientToScreen(window, &client);
  EXPECT_EQ(PixelAt(shown->Shown(), client.x - rect.left + 5, client.y - rect.top + 5), RGB(0, 0, 255));

  ClearLog();
  QCoreApplication::postEvent(shown, new QCloseEvent);
  peekSteps();
  EXPECT_EQ(Log({WM_CLOSE}), (std::vector<std::string>{"pumped CLOSE"}));
}

}  // namespace
}  // namespace qv::display::test
