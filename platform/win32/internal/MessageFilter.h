#pragma once
// What GetMessage and PeekMessage ask for (internal to the kernel): the queue,
// input, painting and timers each apply it to what they have waiting.

#include "platform/win32/WindowTypes.h"

namespace qv::detail {

struct MessageFilter {
  HWND window = nullptr;  // null: any window; (HWND)-1: messages for no window only
  UINT first = 0;         // first and last both 0: every message
  UINT last = 0;

  bool ThreadOnly() const;
  bool TakesMessage(UINT message) const;
  // The filter's window or one of its descendants; a thread-only filter takes no window.
  bool TakesWindow(HWND target) const;
  bool Takes(HWND target, UINT message) const { return TakesMessage(message) && TakesWindow(target); }
};

}  // namespace qv::detail
