#pragma once
// NotifyLockout: while it lives, the window is the thread's notification lock-out window,
// so it ignores its children's notifications (values loaded into the parts of a combined
// field do not mark it modified). The previous window comes back afterwards.

#include <utility>

#include "platform/mfc/ThreadState.h"

class NotifyLockout {
 public:
  explicit NotifyLockout(HWND window)
      : previous_(std::exchange(AfxGetThreadState()->m_hLockoutNotifyWindow, window)) {}
  ~NotifyLockout() { AfxGetThreadState()->m_hLockoutNotifyWindow = previous_; }
  NotifyLockout(const NotifyLockout&) = delete;
  NotifyLockout& operator=(const NotifyLockout&) = delete;

 private:
  HWND previous_;
};
