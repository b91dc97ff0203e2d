#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <QCloseEvent>
#include <QCoreApplication>

#include "platform/display/DisplayWindow.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/hostlink/WindowLink.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Timer.h"

extern char** environ;

namespace qv::display::test {
namespace {

constexpr UINT kHostMessage = 1589;

// Runs the thread's loop until the awaited message has arrived.
void RunUntil(const bool& arrived) {
  for (MSG msg; !arrived && GetMessage(&msg, nullptr, 0, 0);) DispatchMessage(&msg);
}

using WaitTest = DisplayTest;

// The idle thread waits in the display for the link and the next timer: a message of
// another process and a timer each end the wait; the timer at its time on the test's clock,
// which jumps there once the display's own timer has run out.
TEST_F(WaitTest, IdleThreadTakesLinkMessagesAndTimers) {
  qv::test::TempDir folder;
  qv::test::ScopedEnv runtime("QV_RUNTIME_DIR", folder.Path());
  WindowLink link;
  ASSERT_EQ(link.Error(), "");
  display().UseLink(&link);
  const HWND window = MakeWindow("host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 200, 100});
  ASSERT_TRUE(link.Publish(window));
  bool arrived = false;
  uint64_t arrivedAt = 0;
  onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == kHostMessage || message == WM_TIMER) {
      arrived = true;
      arrivedAt = clock.NowMs();
    }
    return std::nullopt;
  };
  Pump();

  // A message from another process.
  std::string program = QV_DISPLAY_DEMO;
  std::string handle = std::to_string(HandleValue(window));
  std::string number = std::to_string(kHostMessage);
  char post[] = "--post";
  char* argv[] = {program.data(), post, handle.data(), number.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  RunUntil(arrived);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // A 50 ms timer.
  arrived = false;
  const uint64_t set = clock.NowMs();
  SetTimer(window, 1, 50, nullptr);
  RunUntil(arrived);
  KillTimer(window, 1);
  EXPECT_EQ(arrivedAt - set, 50u);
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
