/*
 * Relays WM_COMMAND and WM_NOTIFY from a hidden popup window to the stored target window; every
 * other message gets the base handling.
 */
#include "platform/kit/BarNotifyWnd.h"

BOOL SECBarNotifyWnd::Create(HWND target) {
  target_ = target;
  return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, target, nullptr);
}

LRESULT SECBarNotifyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A null or destroyed target falls through to the default handling; otherwise the target's
  // answer is returned unchanged.
  if ((message == WM_COMMAND || message == WM_NOTIFY) && target_ && ::IsWindow(target_))
    return ::SendMessage(target_, message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}
