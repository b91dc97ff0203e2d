/*
 * Tests timed objects: each takes a slot when it is made and gets OnTimer calls once its interval
 * passes on the test's manual clock and the messages are pumped. Timers only fire after the timer
 * window exists, and that window needs the application's main window.
 */
#include "base/ZANTimedObject.h"

#include <gtest/gtest.h>

#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/tests/WindowTest.h"

namespace qv::test {
namespace {

struct Counter : CZANTimedObject {
  void OnTimer() override { ++calls; }
  int calls = 0;
};

class TimedObjectTest : public WindowTest {
 protected:
  // TearDown also runs after a failed assertion, so the timer window is destroyed even when a test
  // stops before doing it itself.
  void TearDown() override {
    DestroyTimerWindow();
    WindowTest::TearDown();
  }
};

TEST_F(TimedObjectTest, WithoutTheTimerWindowNothingFires) {
  EXPECT_FALSE(CreateTimerWindow());  // no main window
  Counter counter;
  counter.SetTimer(50);
  // Without the timer window the object gets slot 0, and SetTimer arms nothing.
  EXPECT_EQ(counter.GetSlot(), 0);
  clock.Advance(500);
  Pump();
  EXPECT_EQ(counter.calls, 0);
}

TEST_F(TimedObjectTest, SlotsTimersAndTheShrinkingTable) {
  CWinApp app("test");
  CWnd main;
  main.Attach(MakeTopLevel("main"));
  app.m_pMainWnd = &main;
  ASSERT_TRUE(CreateTimerWindow());
  Counter first;
  auto second = std::make_unique<Counter>();
  EXPECT_EQ(first.GetSlot(), 1);
  EXPECT_EQ(second->GetSlot(), 2);
  first.SetTimer(50);
  second->SetTimer(100);
  clock.Advance(100);
  Pump();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second->calls, 1);
  // Destroying the second object frees its slot, so the third object reuses slot 2 and does not
  // inherit the second object's timer.
  second.reset();
  Counter third;
  EXPECT_EQ(third.GetSlot(), 2);  // the table shrank to one entry
  clock.Advance(100);
  Pump();
  EXPECT_EQ(first.calls, 2);
  EXPECT_EQ(third.calls, 0);
  DestroyTimerWindow();
  app.m_pMainWnd = nullptr;
}

}  // namespace
}  // namespace qv::test
