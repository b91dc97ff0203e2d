#include "platform/mfc/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/mfc/tests/Caught.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Message.h"
#include "platform/win32/ThreadPostBox.h"

namespace {

using qv::test::CatchFrom;

// Whether another thread can take the object at once (and gives it back).
bool FreeForOtherThread(CSyncObject& object) {
  return std::async(std::launch::async, [&] {
           const BOOL locked = object.Lock(0);
           if (locked) object.Unlock();
           return locked != FALSE;
         }).get();
}

TEST(CCriticalSection, TheOwnerReentersWithoutBlocking) {
  CCriticalSection section;
  EXPECT_TRUE(section.Lock(0));
  EXPECT_TRUE(section.Lock(0));
  EXPECT_FALSE(FreeForOtherThread(section));
  EXPECT_TRUE(section.Unlock());
  EXPECT_FALSE(FreeForOtherThread(section));  // still held once
  EXPECT_TRUE(section.Unlock());
  EXPECT_TRUE(FreeForOtherThread(section));
  EXPECT_FALSE(section.Unlock());  // not held
}

TEST(CMutex, OnlyTheOwnerUnlocks) {
  CMutex mutex(TRUE);
  EXPECT_FALSE(std::async(std::launch::async, [&] { return mutex.Unlock() != FALSE; }).get());
  EXPECT_FALSE(FreeForOtherThread(mutex));
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(FreeForOtherThread(mutex));
}

TEST(CEvent, AutoResetWakesOneWaiterManualResetStaysSet) {
  CEvent autoReset;
  EXPECT_FALSE(autoReset.Lock(0));
  auto waiter = std::async(std::launch::async, [&] { return autoReset.Lock() != FALSE; });
  autoReset.SetEvent();
  EXPECT_TRUE(waiter.get());
  EXPECT_FALSE(autoReset.Lock(0));  // the waiter consumed the signal

  CEvent manual(FALSE, TRUE);
  manual.SetEvent();
  EXPECT_TRUE(manual.Lock(0));
  EXPECT_TRUE(manual.Lock(0));
  manual.ResetEvent();
  EXPECT_FALSE(manual.Lock(10));
}

TEST(CSingleLock, HoldsForItsScope) {
  CCriticalSection section;
  {
    CSingleLock lock(&section, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Lock());  // once only
    EXPECT_FALSE(FreeForOtherThread(section));
  }
  EXPECT_TRUE(FreeForOtherThread(section));
}

TEST(CMultiLock, WaitsForAnyOrAll) {
  CEvent first, second;
  CMutex mutex;
  CSyncObject* objects[] = {&first, &second, &mutex};
  {
    CMultiLock lock(objects, 2);
    EXPECT_EQ(lock.Lock(10, FALSE), WAIT_TIMEOUT);
    second.SetEvent();
    EXPECT_EQ(lock.Lock(INFINITE, FALSE), WAIT_OBJECT_0 + 1);
    EXPECT_TRUE(lock.IsLocked(1));
    EXPECT_FALSE(lock.IsLocked(0));
    EXPECT_TRUE(CatchFrom<CInvalidArgException>([&] { lock.IsLocked(2); }));
  }
  {
    // All: nothing is taken while one object is missing, then everything at once.
    CMultiLock lock(objects, 3);
    first.SetEvent();
    EXPECT_EQ(lock.Lock(10, TRUE), WAIT_TIMEOUT);
    EXPECT_TRUE(first.Lock(0));  // the first event's signal was left alone
    first.SetEvent();
    std::thread setter([&] { second.SetEvent(); });
    EXPECT_EQ(lock.Lock(), WAIT_OBJECT_0);
    setter.join();
    EXPECT_FALSE(FreeForOtherThread(mutex));
  }
  EXPECT_TRUE(FreeForOtherThread(mutex));  // released with the lock
}

TEST(CMultiLock, AWakeMaskAnswersAWaitingMessageOfItsKinds) {
  CEvent event;
  CSyncObject* objects[] = {&event};
  CMultiLock lock(objects, 1);
  ASSERT_TRUE(PostMessage(nullptr, WM_USER, 0, 0));
  EXPECT_EQ(lock.Lock(INFINITE, FALSE, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
  // Only a message sent from another thread or process wakes this mask.
  EXPECT_EQ(lock.Lock(20, FALSE, QS_SENDMESSAGE), WAIT_TIMEOUT);
  event.SetEvent();
  EXPECT_EQ(lock.Lock(INFINITE, FALSE, QS_POSTMESSAGE), WAIT_OBJECT_0);  // an object at hand comes first
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  std::thread setter([&] { event.SetEvent(); });
  EXPECT_EQ(lock.Lock(INFINITE, FALSE, QS_ALLINPUT), WAIT_OBJECT_0);
  setter.join();
}

// Another thread reaches a waiting thread through its post box: what it sends or posts ends
// a wait for that kind of message, before or during the wait. The post is for a window, so
// it stays queued whether the wait's first look at the queue takes it from the box or not.
class CMultiLockPostBoxTest : public qv::test::WindowTest {};

TEST_F(CMultiLockPostBoxTest, AnotherThreadsSendOrPostEndsAWaitOfItsMask) {
  CEvent never;
  CSyncObject* objects[] = {&never};
  CMultiLock lock(objects, 1);
  const std::shared_ptr<qv::ThreadPostBox> box = qv::CurrentThreadPostBox();
  std::thread sender([&] { box->Send(nullptr, WM_USER, 0, 0); });
  EXPECT_EQ(lock.Lock(INFINITE, FALSE, QS_SENDMESSAGE), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(lock.Lock(INFINITE, FALSE, QS_SENDMESSAGE), WAIT_OBJECT_0 + 1);  // until it is delivered
  EXPECT_FALSE(PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE));
  sender.join();
  EXPECT_EQ(lock.Lock(0, FALSE, QS_SENDMESSAGE), WAIT_TIMEOUT);

  const HWND window = MakeTopLevel("top", WS_OVERLAPPEDWINDOW);
  Pump();
  std::thread poster([&] { box->Post(window, WM_USER, 0, 0); });
  EXPECT_EQ(lock.Lock(INFINITE, FALSE, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
  poster.join();
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window);
  std::thread([&] { box->Post(nullptr, WM_USER, 0, 0); }).join();
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));  // for no window: dropped
}

}  // namespace
