// Locks that keep the thread's messages flowing: another thread that holds the object and
// sends to the waiting thread is served, the object is taken once released, and a finite
// wait gives up after its time on the kernel's clock.

#include "base/PumpedLock.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/win32/Message.h"
#include "platform/win32/ThreadPostBox.h"
#include "platform/win32/Window.h"

namespace {

constexpr UINT kAsk = WM_USER + 1;   // sent by the other thread
constexpr UINT kNote = WM_USER + 2;  // posted by the other thread
constexpr LRESULT kAnswer = 42;

qv::ManualClock* g_clock = nullptr;
std::vector<UINT> g_delivered;
uint64_t g_askTakesMs = 0;  // how far the clock moves while a sent message is handled

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kAsk && message != kNote) return DefWindowProc(window, message, wParam, lParam);
  g_delivered.push_back(message);
  if (message == kAsk) g_clock->Advance(g_askTakesMs);
  return kAnswer;
}

// Whether another thread can take the object at once (and gives it back).
bool FreeForOtherThread(CSyncObject& object) {
  return std::async(std::launch::async, [&] {
           const BOOL locked = object.Lock(0);
           if (locked) object.Unlock();
           return locked != FALSE;
         }).get();
}

// Another thread that holds the object from its start until it is let go.
class Holder {
 public:
  explicit Holder(CSyncObject& object) {
    std::promise<void> held;
    thread_ = std::thread([this, &object, &held] {
      object.Lock();
      held.set_value();
      release_.get_future().wait();
      object.Unlock();
    });
    held.get_future().wait();
  }
  ~Holder() {
    release_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> release_;
  std::thread thread_;
};

class PumpedLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_clock = &clock;
    qv::SetClock(&clock);
    WNDCLASSEX info;
    info.lpfnWndProc = RecordingProc;
    info.lpszClassName = "PumpedLockTest";
    RegisterClassEx(&info);
    window = CreateWindowEx(0, "PumpedLockTest", "W", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
    g_delivered.clear();
    g_askTakesMs = 0;
  }
  void TearDown() override {
    DestroyWindow(window);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    qv::SetClock(nullptr);
    g_clock = nullptr;
  }

  // Waits (really, briefly) until the other thread's send waits for this thread.
  void AwaitSend() const {
    while (!box->HoldsSent()) std::this_thread::yield();
  }

  qv::ManualClock clock;
  HWND window = nullptr;
  std::shared_ptr<qv::ThreadPostBox> box = qv::CurrentThreadPostBox();
};

// A clock that moves a millisecond whenever it is read, so that a wait which keeps coming
// back without waiting (a message it never serves wakes it again at once) still spends
// its time and ends.
class TickingClock : public qv::ManualClock {
 public:
  uint64_t NowMs() override {
    Advance(1);
    return ManualClock::NowMs();
  }
};

// Waits on the ticking clock: a wait that leaves a message where it woke the wait ends at
// its time and fails the test's checks, instead of going round for ever.
class PumpedLockServingTest : public PumpedLockTest {
 protected:
  void SetUp() override {
    PumpedLockTest::SetUp();
    qv::SetClock(&ticking);
  }

  TickingClock ticking;
};

// The other thread holds the object while it sends to the waiting thread, and lets it go
// once the send is answered: without the delivery during the wait neither would go on.
TEST_F(PumpedLockTest, AnotherThreadsSendIsDeliveredWhileWaitingAndTheObjectTakenOnceReleased) {
  for (const bool byConstructor : {true, false}) {
    SCOPED_TRACE(byConstructor ? "constructor" : "Lock");
    g_delivered.clear();
    CMutex mutex;
    std::promise<void> held;
    LRESULT answer = 0;
    std::thread other([&] {
      mutex.Lock();
      held.set_value();
      answer = box->Send(window, kAsk, 0, 0);
      mutex.Unlock();
    });
    held.get_future().wait();
    AwaitSend();
    {
      CPumpedLock lock(&mutex, byConstructor);
      if (!byConstructor) {
        EXPECT_TRUE(lock.Lock(QS_SENDMESSAGE, INFINITE));
      }
      other.join();
      EXPECT_EQ(g_delivered, std::vector<UINT>{kAsk});
      EXPECT_EQ(answer, kAnswer);
      EXPECT_FALSE(FreeForOtherThread(mutex));
    }
    EXPECT_TRUE(FreeForOtherThread(mutex));  // released with the lock
  }
}

// The sent message is handled in the middle of the wait and takes 1200 ms of it: the wait
// still ends after its 3000 ms, not 1200 ms later.
TEST_F(PumpedLockTest, AFiniteWaitGivesUpAfterItsTimeCountingTheMessagesItServed) {
  CMutex mutex;
  const Holder holder(mutex);
  g_askTakesMs = 1200;
  std::thread other([&] { box->Send(window, kAsk, 0, 0); });
  AwaitSend();
  CPumpedLock lock(&mutex, FALSE);
  const DWORD start = GetTickCount();
  EXPECT_FALSE(lock.Lock(QS_SENDMESSAGE, 3000));
  EXPECT_EQ(GetTickCount() - start, 3000u);
  other.join();
  EXPECT_EQ(g_delivered, std::vector<UINT>{kAsk});

  // With nothing to serve it is one slice of the whole time.
  const DWORD again = GetTickCount();
  EXPECT_FALSE(lock.Lock(QS_ALLINPUT, 700));
  EXPECT_EQ(GetTickCount() - again, 700u);
}

// Sent messages alone only need a peek; other masks pump what waits through the
// framework's pump, and a quit met there ends the wait and stays for the message loop.
// Each wait is woken: a message is posted and another thread sends one, so a wait for sent
// messages serves them too, and must leave the posted one in the queue.
TEST_F(PumpedLockServingTest, OtherMasksPumpWaitingMessagesSentMessagesOnlyPeek) {
  CEvent never;
  const struct {
    DWORD mask;
    bool pumped;
  } cases[] = {{QS_SENDMESSAGE, false}, {QS_POSTMESSAGE, true}, {QS_ALLINPUT, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    g_delivered.clear();
    std::thread([&] { box->Post(window, kNote, 0, 0); }).join();
    std::thread other([&] { box->Send(window, kAsk, 0, 0); });
    AwaitSend();
    CPumpedLock lock(&never, FALSE);
    EXPECT_FALSE(lock.Lock(c.mask, 1000));
    other.join();
    const std::vector<UINT> expected = c.pumped ? std::vector<UINT>{kAsk, kNote} : std::vector<UINT>{kAsk};
    EXPECT_EQ(g_delivered, expected);
    MSG msg;
    EXPECT_EQ(PeekMessage(&msg, nullptr, kNote, kNote, PM_REMOVE) != FALSE, !c.pumped);  // left in the queue
  }

  PostQuitMessage(5);
  CPumpedLock lock(&never, FALSE);
  const DWORD start = GetTickCount();
  EXPECT_FALSE(lock.Lock(QS_POSTMESSAGE, 1000));
  EXPECT_LT(GetTickCount() - start, 1000u) << "the quit ends the wait before its time";
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(LockObject, LocksTheObjectOrTheProcessWideDefault) {
  CMutex mutex;
  {
    const auto lock = LockObject(&mutex, TRUE);
    EXPECT_TRUE(lock->IsLocked());
    EXPECT_FALSE(FreeForOtherThread(mutex));
  }
  EXPECT_TRUE(FreeForOtherThread(mutex));

  const auto unlocked = LockObject(nullptr, FALSE);
  EXPECT_FALSE(unlocked->IsLocked());
  const auto held = LockObject(nullptr, TRUE);
  const bool otherGotIt = std::async(std::launch::async, [] { return LockObject(nullptr, FALSE)->Lock(0) != FALSE; }).get();
  EXPECT_FALSE(otherGotIt);  // the same default object for every caller
  EXPECT_TRUE(unlocked->Lock(0));  // re-entrant for its owner
}

}  // namespace
