/*
 * Stops a thread timer and zeroes its id, so a second kill does nothing.
 */
#include "base/ThreadTimer.h"

#include "platform/win32/Timer.h"

void KillThreadTimer(UINT_PTR& timerId) {
  if (timerId == 0) return;
  ::KillTimer(nullptr, timerId);
  timerId = 0;
}
