// The link in the window kernel: a window of this process talks to a second process
// that plays the other side with the bare link.

#include "platform/hostlink/WindowLink.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hostlink/tests/LinkTestSupport.h"
#include "platform/system/Clock.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Message.h"
#include "platform/win32/Timer.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowStyles.h"

namespace qv {
namespace {

using test::ChildProcess;
using test::WriteLine;

constexpr uint32_t kOtherWindow = (32000u << 16) | 1;  // a slot this process never holds
constexpr UINT kFirst = 0x401, kSecond = 0x402, kSent = 0x403, kDone = 0x404, kSentBack = 0x405;

std::vector<std::string>& Received() {
  static std::vector<std::string> received;
  return received;
}

// Records what it gets; answers a message with its wParam + 1.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_USER) return DefWindowProc(window, message, wParam, lParam);
  Received().push_back(std::to_string(message) + " " + std::to_string(wParam));
  return static_cast<LRESULT>(wParam) + 1;
}

class WindowLinkTest : public test::LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    Received().clear();
    WNDCLASS info;
    info.lpfnWndProc = RecordingProc;
    info.lpszClassName = "Linked";
    RegisterClass(&info);
  }
  void TearDown() override {
    while (HWND top = GetTopWindow(nullptr)) DestroyWindow(top);
    UnregisterClass("Linked", nullptr);
    LinkTest::TearDown();
  }

  HWND MakeWindow() {
    return CreateWindowEx(0, "Linked", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
  }

  // Retrieves and dispatches messages until one with the number was dispatched.
  void PumpUntil(UINT last) {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      DispatchMessage(&msg);
      if (msg.message == last) return;
    }
    ADD_FAILURE() << "the queue quit";
  }

  WindowLink link_;
};

// The other side: publishes kOtherWindow, reports what it gets, and on kSent from this
// process sends kSentBack to the window while that process still waits for its answer.
class OtherProcess : public ChildProcess {
 public:
  OtherProcess(uint32_t window, const std::function<void(LinkClient&, int report)>& script)
      : ChildProcess([window, script](int report) {
          LinkClient* client = nullptr;
          LinkServer server(
              [report](const LinkMessage& m) {
                WriteLine(report, "post " + std::to_string(m.message));
                return true;
              },
              [&client, window, report](const LinkMessage& m) -> LRESULT {
                WriteLine(report, "send " + std::to_string(m.message));
                return client->Send(window, kSentBack, m.wParam, 0) + 100;
              });
          LinkClient own(&server);
          client = &own;
          WriteLine(report, server.Publish(kOtherWindow) ? "ready" : "failed");
          script(own, report);
          for (;;) {
            server.WaitPending(-1);
            server.ServePending();
          }
        }) {}
};

TEST_F(WindowLinkTest, PostsArriveInOrderAndSendsAreServedWhileThisProcessPeeksOrSends) {
  ASSERT_EQ(link_.Error(), "");
  const HWND window = MakeWindow();
  const HWND other = MakeWindow();
  ASSERT_TRUE(link_.Publish(window));
  SetForegroundWindow(other);

  std::vector<std::string> seen;
  link_.SetObserver({[&](const LinkMessage& m, LinkKind kind) {
                       seen.push_back((kind == LinkKind::Post ? "post " : "send ") + std::to_string(m.message) +
                                      (m.toFront ? " front" : ""));
                     },
                     [&](const LinkMessage& m, LRESULT result) {
                       seen.push_back("answer " + std::to_string(m.message) + " " + std::to_string(result));
                     }});
  const uint32_t target = HandleValue(window);
  OtherProcess process(target, [target](LinkClient& client, int report) {
    WriteLine(report, "answer " + std::to_string(client.Send(target, kSent, 41, 0)));
    client.Post(target, kFirst, 1, 0);
    client.Post(target, kSecond, 2, 0, true);
    client.Post(target, kDone, 0, 0);
  });
  ASSERT_EQ(process.ReadLine(), "ready");

  // A peek that retrieves nothing still delivers a send.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Received().empty() && std::chrono::steady_clock::now() < deadline)
    PeekMessage(nullptr, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE);
  EXPECT_EQ(process.ReadLine(), "answer 42");
  // Posts wait in the queue in their order; the window came to the front before the
  // second was queued.
  PumpUntil(kDone);
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_EQ(Received(), (std::vector<std::string>{"1027 41", "1025 1", "1026 2", "1028 0"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"send 1027", "answer 1027 42", "post 1025", "post 1026 front",
                                            "post 1028"}));

  // While this process waits in its own send, the other side's send to it is served.
  EXPECT_EQ(SendMessage(MakeHandle<HWND>(kOtherWindow), kSent, 6, 0), 107);
  EXPECT_EQ(process.ReadLine(), "send 1027");
  EXPECT_EQ(Received().back(), "1029 6");
  EXPECT_TRUE(PostMessage(MakeHandle<HWND>(kOtherWindow), kFirst, 0, 0));
  EXPECT_EQ(process.ReadLine(), "post 1025");
}

// Only the program's numbered messages cross; a window nobody serves gets nothing.
TEST_F(WindowLinkTest, MessagesOutsideTheRangeAndMissingWindowsAreRefused) {
  OtherProcess process(0, [](LinkClient&, int) {});
  ASSERT_EQ(process.ReadLine(), "ready");
  const HWND other = MakeHandle<HWND>(kOtherWindow);
  for (UINT message : {0x0010u, 0x03FFu, 0x8000u, 0xC100u}) {
    EXPECT_FALSE(PostMessage(other, message, 0, 0)) << message;
    EXPECT_EQ(SendMessage(other, message, 0, 0), 0) << message;
  }
  EXPECT_FALSE(link_.PostTo(other, 0x3FF, 0, 0, true));
  const HWND missing = MakeHandle<HWND>(kOtherWindow + 1);
  EXPECT_FALSE(PostMessage(missing, kFirst, 0, 0));
  EXPECT_EQ(SendMessage(missing, kSent, 1, 0), 0);
  EXPECT_FALSE(link_.Probe(missing));
  EXPECT_TRUE(link_.Probe(other));

  EXPECT_TRUE(PostMessage(other, kDone, 0, 0));
  EXPECT_EQ(process.ReadLine(), "post 1028");  // the first thing the other side got
  process.Kill();
  EXPECT_FALSE(link_.Probe(other));
  EXPECT_EQ(SendMessage(other, kSent, 1, 0), 0);
}

TEST_F(WindowLinkTest, ADestroyedWindowIsNoLongerReachable) {
  const HWND window = MakeWindow();
  const PathResult endpoint = link_.Publish(window);
  ASSERT_TRUE(endpoint) << endpoint.error;
  EXPECT_TRUE(std::filesystem::is_socket(endpoint.path));
  DestroyWindow(window);
  EXPECT_FALSE(std::filesystem::exists(endpoint.path));
  EXPECT_FALSE(link_.Publish(window));
}

// With nothing to retrieve the thread waits on the link and the watched descriptors,
// not in a sleep, and a timer still comes on time: the wait ends at the timer's time (on
// the test's clock, which jumps there once the link's poll has waited as long).
TEST_F(WindowLinkTest, WaitingWakesForTheLinkAndForWatchedDescriptors) {
  const HWND window = MakeWindow();
  ASSERT_TRUE(link_.Publish(window));
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string input;
  link_.Watch(fds[0], [&] {
    char c;
    if (read(fds[0], &c, 1) == 1) input += c;
    PostMessage(window, kSecond, 0, 0);
  });
  const uint32_t target = HandleValue(window);
  OtherProcess process(target, [target](LinkClient& client, int) {
    usleep(200 * 1000);
    client.Post(target, kFirst, 0, 0);
  });
  ASSERT_EQ(process.ReadLine(), "ready");
  PumpUntil(kFirst);

  ASSERT_EQ(write(fds[1], "x", 1), 1);
  PumpUntil(kSecond);
  EXPECT_EQ(input, "x");
  link_.Unwatch(fds[0]);
  close(fds[0]);
  close(fds[1]);

  ManualClock clock;
  SetClock(&clock);
  const uint64_t start = clock.NowMs();
  SetTimer(window, 1, 30, nullptr);
  PumpUntil(WM_TIMER);
  EXPECT_EQ(clock.NowMs() - start, 30u);
  KillTimer(window, 1);
  SetClock(nullptr);
}

}  // namespace
}  // namespace qv
