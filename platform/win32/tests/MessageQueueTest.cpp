/*
 * Tests for the message queue, driven by a test clock. They cover retrieval order, timers, posts
 * and sends from other threads through the post box, quit and waiting, paint generation, key input
 * and key state, registered message names, and messages crossing to other processes through a
 * route. SetUp creates window "W" and clears the log. Retrieve takes and dispatches a set number
 * of messages, so a test can compare the order in which they came. onMessage lets a test watch or
 * answer any message before default handling.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/tests/support/KernelTest.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/ExternalMessages.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/KernelReset.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/ThreadPostBox.h"
#include "platform/win32/Timer.h"

namespace {

using qv::test::KernelTest;
using Messages = std::vector<UINT>;

// Private message numbers above WM_USER.
constexpr UINT P1 = WM_USER + 1;
constexpr UINT P2 = WM_USER + 2;

class MessageQueueTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    window = MakeWindow("W", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 200, 200});
    Pump();
    ClearLog();
  }

  // Retrieves and dispatches `count` messages, answering their numbers.
  Messages Retrieve(int count, bool translate = false) {
    Messages retrieved;
    MSG msg;
    // The loop stops early when GetMessage returns 0, so WM_QUIT is never added to the result.
    for (int i = 0; i < count && GetMessage(&msg, nullptr, 0, 0); ++i) {
      retrieved.push_back(msg.message);
      // TranslateMessage runs before dispatch so that the WM_CHAR it makes is queued for the next
      // retrieval.
      if (translate) TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return retrieved;
  }

  HWND window = nullptr;
};

TEST_F(MessageQueueTest, PostedThenInputThenPaintThenTimer) {
  // P2 is posted while P1 is handled. It still comes before the key queued earlier, since posted
  // messages go before input, then paint, then a due timer.
  onMessage = [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == P1) PostMessage(window, P2, 0, 0);
    return std::nullopt;
  };
  qv::input::KeyDown('K');
  PostMessage(window, P1, 0, 0);
  SetTimer(window, 1, 100, nullptr);
  clock.Advance(100);
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_EQ(Retrieve(5), (Messages{P1, P2, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
  // The key is released so that no key stays down after the test.
  qv::input::KeyUp('K');
}

// A timer's message seen with PM_NOREMOVE stays in the queue: it comes before a message
// posted after the look, once, and a killed timer takes it back.
TEST_F(MessageQueueTest, ATimerMessageSeenWithoutRemovingComesBeforeWhatIsPostedAfterIt) {
  SetTimer(window, 1, 100, nullptr);
  clock.Advance(100);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  PostMessage(window, P1, 0, 0);
  EXPECT_EQ(Retrieve(2), (Messages{WM_TIMER, P1}));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));

  // After retrieval the timer is not due again until another 100 have passed. Killing it removes
  // the message a peek had already shown.
  clock.Advance(100);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  KillTimer(window, 1);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, AnotherThreadPostsThroughThePostBoxAndAGoneWindowsMessageIsDropped) {
  const HWND gone = MakeWindow("G", WS_OVERLAPPED);
  // The post box belongs to this thread and is fetched here, so the other thread posts into this
  // queue.
  const std::shared_ptr<qv::ThreadPostBox> box = qv::CurrentThreadPostBox();
  std::thread other([&] {
    box->Post(window, P1, 7, 8);
    box->Post(gone, P2, 0, 0);
  });
  other.join();
  // The window is destroyed after the post, so its P2 is dropped and only P1 with 7 and 8 comes
  // out of the P1..P2 range.
  DestroyWindow(gone);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, P1, P2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.message, P1);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(msg.lParam, 8);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, P1, P2, PM_REMOVE));
}

// A send from another thread waits for the thread's next peek (one that removes nothing
// too), reaches the window there and hands back its answer; once the kernel is gone, a
// sender waiting still gets its answer, 0.
TEST_F(MessageQueueTest, AnotherThreadSendsThroughThePostBoxAndGetsTheAnswerAtTheNextPeek) {
  onMessage = [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == P1) return static_cast<LRESULT>(wParam) * 2;
    return std::nullopt;
  };
  const std::shared_ptr<qv::ThreadPostBox> box = qv::CurrentThreadPostBox();
  LRESULT answer = 0;
  std::thread other([&] { answer = box->Send(window, P1, 21, 0); });
  while (!box->HoldsSent()) std::this_thread::yield();
  // A peek that removes nothing and has no MSG to fill still delivers the held send: 21 × 2 = 42.
  // It returns FALSE because nothing is queued.
  EXPECT_FALSE(PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE));  // delivered, not queued
  other.join();
  EXPECT_EQ(answer, 42);
  EXPECT_FALSE(box->HoldsSent());
  EXPECT_EQ(box->Send(window, P1, 5, 0), 10);  // the thread itself sends at once

  answer = -1;
  std::thread late([&] { answer = box->Send(window, P1, 21, 0); });
  while (!box->HoldsSent()) std::this_thread::yield();
  // Resetting the kernel while a sender waits releases it with 0. Sends through the same box
  // afterwards also give 0.
  qv::ResetKernelForTests();
  late.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(box->Send(window, P1, 21, 0), 0);
}

TEST_F(MessageQueueTest, QuitComesOnceNothingIsPosted) {
  // The quit was posted first, yet P1 is retrieved first. Then GetMessage returns FALSE with
  // WM_QUIT and exit code 3.
  PostQuitMessage(3);
  PostMessage(window, P1, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, P1);
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueueTest, AWaitThatNothingCanEndQuitsAndIsRecorded) {
  MSG msg;
  // An empty queue with no waiter cannot be woken, so GetMessage returns FALSE and logs a
  // WaitMessage that took its default.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  ASSERT_EQ(qv::BlockingCallLog().size(), 1u);
  EXPECT_EQ(qv::BlockingCallLog()[0].call.kind, "WaitMessage");
  EXPECT_TRUE(qv::BlockingCallLog()[0].tookDefault);
}

TEST_F(MessageQueueTest, TheWaiterBringsInputFromOutside) {
  // The waiter is called when nothing is queued. It posts P2 and returns true, and GetMessage then
  // finds P2.
  qv::SetMessageWaiter([this](std::optional<uint64_t>) {
    PostMessage(window, P2, 0, 0);
    return true;
  });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, P2);
}

TEST_F(MessageQueueTest, PaintIsMadeWhileAnAreaIsInvalidAndNeverQueued) {
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  RECT part{0, 0, 10, 10};
  InvalidateRect(window, &part, TRUE);
  // Two invalidations still make just one WM_PAINT.
  InvalidateRect(window, &part, TRUE);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // still invalid: made again
  // Handled by default, the paint brings WM_ERASEBKGND because the invalidations asked for
  // erasing, and it validates the area, so no paint follows.
  DispatchMessage(&msg);  // DefWindowProc validates
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(Log({WM_PAINT, WM_ERASEBKGND}), (std::vector<std::string>{"W PAINT", "  W ERASEBKGND"}));
}

TEST_F(MessageQueueTest, RedrawOffSuppressesPaintingAndOnDoesNotInvalidate) {
  // With redraw off, an invalidation makes no paint. Turning redraw on does not invalidate
  // anything by itself.
  SendMessage(window, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(window, nullptr, TRUE);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  SendMessage(window, WM_SETREDRAW, TRUE, 0);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  InvalidateRect(window, nullptr, TRUE);
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, ADueTimerGivesOneMessageAndSettingItAgainRestartsIt) {
  SetTimer(window, 7, 100, nullptr);
  clock.Advance(1000);  // ten periods late: still one message
  EXPECT_EQ(Retrieve(1), (Messages{WM_TIMER}));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  clock.Advance(60);
  // The 60 already passed do not count. Only after 60 + 40 more is the timer due.
  SetTimer(window, 7, 100, nullptr);  // restarts: due 100 from now
  clock.Advance(60);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  clock.Advance(40);
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  KillTimer(window, 7);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, WaitingForATimerMovesTheClockToIt) {
  SetTimer(window, 1, 250, nullptr);
  const uint64_t start = clock.NowMs();
  // Nothing else is queued, so waiting moves the clock exactly to the due time, start + 250.
  EXPECT_EQ(Retrieve(1), (Messages{WM_TIMER}));
  EXPECT_EQ(clock.NowMs(), start + 250);
}

TEST_F(MessageQueueTest, TimersGoWithTheirWindow) {
  const HWND other = MakeWindow("O", WS_OVERLAPPED);
  SetTimer(other, 1, 10, nullptr);
  DestroyWindow(other);
  clock.Advance(10);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

int timerCalls = 0;
void CountTimer(HWND, UINT, UINT_PTR, DWORD) { ++timerCalls; }

TEST_F(MessageQueueTest, ATimerProcedureIsCalledOnlyWhenTheTimerWasSetWithIt) {
  timerCalls = 0;
  // A timer without a window gets its id from SetTimer and is served by calling CountTimer.
  const UINT_PTR id = SetTimer(nullptr, 0, 10, CountTimer);
  clock.Advance(10);
  Pump();
  EXPECT_EQ(timerCalls, 1);
  // A WM_TIMER made by hand with id 99 and CountTimer in lParam must not call it, because no timer
  // 99 was set with that procedure.
  MSG forged;
  forged.hwnd = window;
  forged.message = WM_TIMER;
  forged.wParam = 99;
  forged.lParam = reinterpret_cast<LPARAM>(CountTimer);
  DispatchMessage(&forged);
  EXPECT_EQ(timerCalls, 1);
  KillTimer(nullptr, id);
}

TEST_F(MessageQueueTest, ATranslatedCharacterComesBeforeKeysAlreadyQueued) {
  // Each of the two characters gives a down, a character and an up. The WM_CHAR made from "a"
  // comes before the down of "," that was already queued.
  qv::input::TypeText("a,");
  EXPECT_EQ(Retrieve(6, true), (Messages{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  EXPECT_EQ(Log({WM_CHAR}).size(), 2u);
}

TEST_F(MessageQueueTest, KeyParametersCarryRepeatScanExtendedAltAndTransition) {
  std::vector<MSG> keys;
  onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // WM_CHAR and WM_SYSCHAR lie within the WM_KEYDOWN..WM_SYSKEYUP range, so they are left out by
    // name.
    if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP && message != WM_CHAR && message != WM_SYSCHAR)
      keys.push_back(MSG{window, message, wParam, lParam, 0, {}});
    return std::nullopt;
  };
  qv::input::PressKey(VK_RETURN, true);  // the keypad's Enter
  qv::input::KeyDown(VK_MENU);
  qv::input::PressKey('X');
  qv::input::KeyUp(VK_MENU);
  qv::input::KeyDown('A');
  qv::input::KeyDown('A');
  qv::input::KeyUp('A');
  Pump();
  struct Expected {
    UINT message;
    WPARAM key;
    uint32_t lParam;
  };
  // The lParam follows the Win32 layout. Compared with the first 'A', the repeated one adds
  // 0x40000000 because the key was already down, and the up adds 0x80000000 as well. The keypad
  // Enter carries 0x01000000, and keys pressed while Alt is held carry 0x20000000 and come as
  // system keys.
  const Expected expected[] = {
      {WM_KEYDOWN, VK_RETURN, 0x011C0001},    {WM_KEYUP, VK_RETURN, 0xC11C0001},
      {WM_SYSKEYDOWN, VK_MENU, 0x20380001},   {WM_SYSKEYDOWN, 'X', 0x202D0001},
      {WM_SYSKEYUP, 'X', 0xE02D0001},         {WM_SYSKEYUP, VK_MENU, 0xC0380001},
      {WM_KEYDOWN, 'A', 0x001E0001},          {WM_KEYDOWN, 'A', 0x401E0001},
      {WM_KEYUP, 'A', 0xC01E0001},
  };
  ASSERT_EQ(keys.size(), std::size(expected));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].message, expected[i].message) << i;
    EXPECT_EQ(keys[i].wParam, expected[i].key) << i;
    EXPECT_EQ(static_cast<uint32_t>(keys[i].lParam), expected[i].lParam) << i;
  }
}

TEST_F(MessageQueueTest, KeyStateFollowsProcessedInputOnly) {
  qv::input::KeyDown(VK_SHIFT);
  // GetKeyState reflects input only once it has been processed, not while it waits in the queue.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // queued, not yet processed
  Pump();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  qv::input::KeyUp(VK_SHIFT);
  Pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// A modifier whose release (or press) went to another window changes with the next input
// the window system reports: after the keys queued before it, without a message, so the
// next key is neither a system key nor typed with a modifier that is no longer held.
TEST_F(MessageQueueTest, ModifiersTheWindowSystemReportsTakeEffectInInputOrderWithoutAMessage) {
  struct Case {
    const char* name;
    UINT downBefore;  // 0: none
    qv::input::HeldModifiers held;
    Messages messages;
    WPARAM typed;
  };
  // downBefore presses a modifier that the reported state then says is up. The typed character
  // shows the state that applied: 'd' without Shift, 'D' with it. With Alt released, the 'D'
  // arrives as WM_KEYDOWN, not WM_SYSKEYDOWN.
  const Case cases[] = {
      {"Alt came up elsewhere", VK_MENU, {}, {WM_SYSKEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 'd'},
      {"Ctrl came up elsewhere", VK_CONTROL, {}, {WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 'd'},
      {"Shift went down elsewhere", 0, {.shift = true}, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 'D'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WPARAM> typed;
    onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_CHAR || message == WM_SYSCHAR) typed.push_back(wParam);
      return std::nullopt;
    };
    if (c.downBefore) qv::input::KeyDown(c.downBefore);
    qv::input::SyncModifiers(c.held);
    qv::input::PressKey('D');
    // Only the modifier's own down is retrieved here, so the modifier must still read as down at
    // this point.
    Messages retrieved = Retrieve(1, true);
    if (c.downBefore) {
      EXPECT_LT(GetKeyState(static_cast<int>(c.downBefore)), 0) << "changed ahead of its key";
    }
    const Messages rest = Retrieve(static_cast<int>(c.messages.size()) - 1, true);
    retrieved.insert(retrieved.end(), rest.begin(), rest.end());
    EXPECT_EQ(retrieved, c.messages);
    EXPECT_EQ(typed, std::vector<WPARAM>{c.typed});
    EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, c.held.shift);
    EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, c.held.control);
    EXPECT_EQ(GetKeyState(VK_MENU) < 0, c.held.alt);
    // Reported as not held and pumped, so the next case starts with no modifier down.
    qv::input::SyncModifiers({});
    Pump();
  }
}

TEST(RegisteredNames, TheSameNameGivesTheSameNumberInTheRegisteredRange) {
  const UINT command = RegisterWindowMessage("ZANCmd");
  // Registered numbers lie in 0xC000–0xFFFF. Names are matched without regard to case, and
  // clipboard formats share the same table. An empty name gives 0.
  EXPECT_GE(command, 0xC000u);
  EXPECT_LE(command, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("zancmd"), command);
  EXPECT_NE(RegisterWindowMessage("ZANCmd2"), command);
  EXPECT_EQ(RegisterClipboardFormat("ZANCmd"), command);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  char name[16];
  // The name comes back with its registered spelling, and its 6 characters are returned as the
  // length.
  EXPECT_EQ(GetClipboardFormatName(command, name, sizeof name), 6);
  EXPECT_STREQ(name, "ZANCmd");
}

TEST_F(MessageQueueTest, RegisteredMessagesFromOtherProcessesAreRefused) {
  const UINT registered = RegisterWindowMessage("zanCommand");
  // A registered message from another process is refused: the post fails and the send answers 0.
  // An ordinary number such as 1602 is delivered.
  EXPECT_FALSE(qv::PostFromOtherProcess(window, registered, static_cast<WPARAM>(-1), 0x1234));
  EXPECT_EQ(qv::SendFromOtherProcess(window, registered, static_cast<WPARAM>(-1), 0x1234), 0);
  EXPECT_TRUE(qv::PostFromOtherProcess(window, 1602, 0, 0));
  Pump();
  EXPECT_EQ(Log({registered}).size(), 0u);
  EXPECT_EQ(Log({1602}), (std::vector<std::string>{"W 0x1602"}));
}

// Stands in for other processes. Every outgoing post or send is recorded by message number, and
// each send answers 5. Each serve is counted, and if incoming is set it posts P1 to it once, since
// std::exchange clears incoming.
class RecordingRoute : public qv::RemoteWindows {
 public:
  bool Post(HWND, UINT message, WPARAM, LPARAM) override {
    posted.push_back(message);
    return true;
  }
  LRESULT Send(HWND, UINT message, WPARAM, LPARAM) override {
    posted.push_back(message);
    return 5;
  }
  void ServeIncoming() override {
    ++serves;
    if (incoming) qv::PostFromOtherProcess(std::exchange(incoming, nullptr), P1, 0, 0);
  }
  void WindowDestroyed(HWND window) override { destroyed.push_back(window); }
  std::vector<UINT> posted;
  int serves = 0;
  HWND incoming = nullptr;  // gets P1 at the next serve
  std::vector<HWND> destroyed;
};

TEST_F(MessageQueueTest, MessagesToOtherProcessesGoThroughTheRouteExceptRegisteredOnes) {
  RecordingRoute route;
  qv::SetRemoteWindows(&route);
  const HWND host = qv::MakeHandle<HWND>((32000u << 16) | 1);  // a slot this process does not hold
  EXPECT_TRUE(PostMessage(host, 1584, 1, 0));
  EXPECT_EQ(SendMessage(host, 1616, 33140, 7), 5);
  // A registered message to a window of another process is refused and never reaches the route.
  EXPECT_FALSE(PostMessage(host, RegisterWindowMessage("ZANCmd2"), 0, 0));
  // The route is unset before the checks so no later retrieval uses this local object.
  qv::SetRemoteWindows(nullptr);
  EXPECT_EQ(route.posted, (std::vector<UINT>{1584, 1616}));
}

}  // namespace

namespace {

// What other processes sent is taken in before each retrieval, so a peek sees it at
// once; destroyed windows are reported so that their endpoints can go.
TEST_F(MessageQueueTest, TheRouteServesBeforeEachRetrievalAndHearsOfDestroyedWindows) {
  RecordingRoute route;
  qv::SetRemoteWindows(&route);
  route.incoming = window;
  MSG msg;
  // The route is served before each peek, so the P1 it posts is found by the first peek. Two peeks
  // make two serves.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, P1);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(route.serves, 2);
  const HWND child = MakeWindow("C", WS_CHILD, window);
  DestroyWindow(window);
  qv::SetRemoteWindows(nullptr);
  // Destroying the parent reports its child first and then the parent itself.
  EXPECT_EQ(route.destroyed, (std::vector<HWND>{child, window}));
}

}  // namespace
