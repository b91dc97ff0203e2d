/*
 * Checks PumpMessagesFor, which waits on the installed clock in 20 ms steps while serving the
 * queue. During the wait it drops keyboard input and serves painting, and it posts commands, user
 * messages and other posted messages again after the wait in their order. A WM_CLOSE met during
 * the wait runs the exit step and ends the process with 99, unless quit requests are kept. The
 * fixture installs a CountingClock and a visible, focused window whose procedure logs every
 * message it receives.
 */
#include "base/PumpedWait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/Terminate.h"
#include "platform/system/Clock.h"
#include "platform/win32/Focus.h"
#include "platform/win32/DroppedInput.h"
#include "platform/win32/Input.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

namespace {

// A manual clock that counts the sleeps.
class CountingClock : public qv::ManualClock {
 public:
  // Counts each sleep so tests can tell how many 20 ms steps a wait took.
  void WaitUntil(uint64_t ms) override {
    ++sleeps;
    ManualClock::WaitUntil(ms);
  }
  int sleeps = 0;
};

std::vector<UINT> delivered;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  delivered.push_back(message);
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // Begin and end paint validate the window, so WM_PAINT is not generated again and again.
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class PumpedWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::SetClock(&clock);
    WNDCLASSEX info;
    info.lpfnWndProc = RecordingProc;
    info.lpszClassName = "PumpedWaitTest";
    RegisterClassEx(&info);
    window = CreateWindowEx(0, "PumpedWaitTest", "W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    SetFocus(window);
    // Drains the messages from window creation and focus, so delivered starts empty for each test.
    DrainQueue();
    delivered.clear();
  }
  void TearDown() override {
    DestroyWindow(window);
    DrainQueue();
    qv::SetClock(nullptr);
  }
  static void DrainQueue() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  bool Delivered(UINT message) const {
    for (UINT m : delivered)
      if (m == message) return true;
    return false;
  }

  CountingClock clock;
  HWND window = nullptr;
};

TEST_F(PumpedWaitTest, WaitsInTwentyMillisecondSteps) {
  // 45 ms rounds up to three 20 ms steps: three sleeps and 60 ms in total.
  EXPECT_EQ(PumpMessagesFor(45), 60);
  EXPECT_EQ(clock.sleeps, 3);

  PostMessage(window, WM_USER + 7, 0, 0);
  // Zero and negative times return at once without sleeping or reading the queue.
  EXPECT_EQ(PumpMessagesFor(0), 0);
  EXPECT_EQ(PumpMessagesFor(-5), 0);
  EXPECT_EQ(clock.sleeps, 3);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // the queue was not touched
  EXPECT_EQ(msg.message, WM_USER + 7u);
}

TEST_F(PumpedWaitTest, DropsInputButServesPainting) {
  const uint64_t droppedBefore = qv::DroppedInputCount();
  qv::input::PressKey('A');
  InvalidateRect(window, nullptr, TRUE);
  PumpMessagesFor(20);
  // The key press makes two input messages, and both are dropped rather than left queued, as the
  // drain below confirms.
  EXPECT_EQ(qv::DroppedInputCount(), droppedBefore + 2);  // counted for whoever delivered it
  EXPECT_TRUE(Delivered(WM_PAINT));
  DrainQueue();
  EXPECT_FALSE(Delivered(WM_KEYDOWN));
  EXPECT_FALSE(Delivered(WM_CHAR));
  EXPECT_FALSE(Delivered(WM_KEYUP));
}

TEST_F(PumpedWaitTest, HostMessagesArriveAfterTheWaitInTheirOrder) {
  PostMessage(window, 1589, 0, 0);
  PostMessage(window, 1602, 0, 0);
  // Both messages must stay out of the wait and come back in posting order, still addressed to the
  // same window.
  PumpMessagesFor(40);
  EXPECT_FALSE(Delivered(1589));
  MSG first, second;
  ASSERT_TRUE(PeekMessage(&first, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&second, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(first.message, 1589u);
  EXPECT_EQ(second.message, 1602u);
  EXPECT_EQ(first.hwnd, window);
}

TEST_F(PumpedWaitTest, CloseDuringTheWaitRunsTheExitStepAndEndsWith99) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe death test style re-runs the test in a fresh process, so the exit with 99 ends
  // only that child.
  EXPECT_EXIT(
      {
        SetExitStepHook([] { std::fputs("exit step\n", stderr); });
        PostMessage(window, WM_CLOSE, 0, 0);
        PumpMessagesFor(100);
      },
      testing::ExitedWithCode(99), "exit step");
}

// The program's normal end runs the exit step; a wait inside it that meets a queued quit
// keeps the request instead of entering the exit step again and ending with 99.
TEST_F(PumpedWaitTest, ExitStepThatPumpsWithAQuitQueuedRunsOnceAndKeepsTheNormalExitCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The hook pumps while both a quit and a WM_CLOSE are queued; the second RunExitStep must not
  // run the hook again, and both requests must still be queued afterwards.
  EXPECT_EXIT(
      {
        static int exitSteps = 0;
        SetExitStepHook([] {
          ++exitSteps;
          PumpMessagesFor(40);
        });
        PostQuitMessage(0);
        PostMessage(window, WM_CLOSE, 0, 0);
        RunExitStep();
        RunExitStep();
        int kept = 0;
        for (MSG msg; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);)
          kept += msg.message == WM_QUIT || msg.message == WM_CLOSE;
        std::fprintf(stderr, "exit steps %d, kept %d\n", exitSteps, kept);
        std::exit(3);
      },
      testing::ExitedWithCode(3), "exit steps 1, kept 2");
}

TEST_F(PumpedWaitTest, PostedCommandsAndMessagesArePostedAgainAfterTheWait) {
  PostMessage(window, WM_COMMAND, 40003, 0);
  PostMessage(window, WM_USER + 2, 0, 0);
  PumpMessagesFor(20);
  EXPECT_FALSE(Delivered(WM_COMMAND));
  MSG command, user;
  ASSERT_TRUE(PeekMessage(&command, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&user, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(command.message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(command.wParam, 40003u);
  EXPECT_EQ(user.message, WM_USER + 2u);
}

TEST_F(PumpedWaitTest, KeptQuitRequestsArePostedAgainAfterTheWait) {
  PostMessage(window, WM_CLOSE, 0, 0);
  PostMessage(window, WM_USER + 1, 0, 0);
  // With QuitRequests::Keep the WM_CLOSE does not end the wait, which runs its full 20 ms, and it
  // is posted again ahead of the user message.
  EXPECT_EQ(PumpMessagesFor(20, QuitRequests::Keep), 20);
  MSG close, user;
  ASSERT_TRUE(PeekMessage(&close, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&user, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(close.message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(user.message, WM_USER + 1u);
}

}  // namespace
