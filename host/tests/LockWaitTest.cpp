#include "host/LockWait.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Descriptor.h"
#include "host/tests/LockHolder.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/system/Clock.h"
#include "platform/win32/Message.h"
#include "platform/win32/Timer.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace qv {
namespace {

// Another process's lock is tried again after each pause on the kernel's clock: taken as
// soon as it is released, and given up after a minute, or at once when the pause says the
// host quits, naming the file and the process that holds it.
TEST(LockWaitTest, AnotherProcesssLockIsWaitedForAMinuteAtMost) {
  struct Case {
    int releasedAtPause;  // 0: never
    int giveUpAtPause;    // 0: never
    bool taken;
    uint64_t waitedMs;
  };
  for (const Case& c : {Case{0, 0, false, kLockWaitMs}, Case{3, 0, true, 3 * kLockTryEveryMs}, Case{0, 1, false, 0}}) {
    test::TempDir dir;
    ManualClock clock;
    SetClock(&clock);
    const std::string path = dir.Path("lock");
    test::LockHolder holder(path);
    const Descriptor file(open(path.c_str(), O_RDWR | O_CLOEXEC));
    int pauses = 0;
    const LockPause pause = [&](uint64_t untilMs) {
      ++pauses;
      if (pauses == c.giveUpAtPause) return false;
      if (pauses == c.releasedAtPause) holder.Release();
      clock.WaitUntil(untilMs);
      return true;
    };
    const uint64_t start = clock.NowMs();
    std::string error;
    EXPECT_EQ(LockWithinBound(file.Get(), path, pause, error), c.taken) << c.releasedAtPause;
    EXPECT_EQ(clock.NowMs() - start, c.waitedMs);
    const std::string holding = "process " + std::to_string(holder.Pid());
    if (c.giveUpAtPause != 0) {
      EXPECT_EQ(error, "the host quit while " + path + " was locked by " + holding);
    } else if (!c.taken) {
      EXPECT_EQ(error, path + " is locked by " + holding + ", which did not release it within 60 s");
    }
    SetClock(nullptr);
  }
}

// The pause of the host's loop dispatches what comes until its time, a timer's message too,
// and ends at once on a quit, which it leaves for the loop.
class ServeMessagesUntilTest : public test::KernelTest {};

TEST_F(ServeMessagesUntilTest, DispatchesUntilTheTimeAndLeavesAQuitToTheLoop) {
  const HWND window = MakeWindow("host", 0);
  std::vector<std::string> seen;
  onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_APP || message == WM_TIMER)
      seen.push_back((message == WM_APP ? "app " : "timer ") + std::to_string(wParam) + " at " +
                     std::to_string(clock.NowMs()));
    if (message == WM_APP && wParam == 2) PostQuitMessage(3);
    return std::nullopt;
  };
  const uint64_t start = clock.NowMs();
  PostMessage(window, WM_APP, 1, 0);
  SetTimer(window, 7, 500, nullptr);
  EXPECT_TRUE(ServeMessagesUntil(start + 800));
  EXPECT_EQ(clock.NowMs(), start + 800);
  KillTimer(window, 7);
  PostMessage(window, WM_APP, 2, 0);
  EXPECT_FALSE(ServeMessagesUntil(start + 2000));
  EXPECT_EQ(clock.NowMs(), start + 800);
  const std::string at = std::to_string(start);
  EXPECT_EQ(seen, (std::vector<std::string>{"app 1 at " + at, "timer 7 at " + std::to_string(start + 500),
                                            "app 2 at " + std::to_string(start + 800)}));
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
}  // namespace qv
