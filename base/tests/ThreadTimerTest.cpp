/*
 * Checks that KillThreadTimer stops a thread timer and sets the caller's id to 0. WindowTest's
 * controllable clock lets the interval pass without waiting.
 */
#include "base/ThreadTimer.h"

#include <gtest/gtest.h>

#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Message.h"
#include "platform/win32/Timer.h"

namespace qv::test {
namespace {

class ThreadTimerTest : public WindowTest {};

TEST_F(ThreadTimerTest, AKilledTimerIsClearedAndFiresNoMore) {
  UINT_PTR id = ::SetTimer(nullptr, 0, 50, nullptr);
  ASSERT_NE(id, 0u);
  KillThreadTimer(id);
  EXPECT_EQ(id, 0u);
  // Four intervals of 50 ms pass, yet no WM_TIMER is queued.
  clock.Advance(200);
  MSG msg;
  EXPECT_FALSE(::PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  // An id of 0 is accepted and stays 0.
  KillThreadTimer(id);  // nothing to kill
  EXPECT_EQ(id, 0u);
}

}  // namespace
}  // namespace qv::test
