/*
 * Decides which messages a retrieval filter admits: range 0 to 0 admits every message, and a null
 * window admits all windows, -1 only thread messages (null hwnd), any other window itself and its
 * children.
 */
#include "platform/win32/internal/MessageFilter.h"

#include <cstdint>

#include "platform/win32/WindowTree.h"

namespace qv::detail {

bool MessageFilter::ThreadOnly() const { return window == reinterpret_cast<HWND>(intptr_t{-1}); }

bool MessageFilter::TakesMessage(UINT message) const {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool MessageFilter::TakesWindow(HWND target) const {
  if (ThreadOnly()) return target == nullptr;
  return !window || target == window || IsChild(window, target);
}

}  // namespace qv::detail
