/*
 * Carries a window button's notifications to its bar's notification window; by default the mouse
 * customise hook takes nothing.
 */
#include "platform/kit/WndBtn.h"

BOOL SECWndBtn::SendNotification(UINT code, UINT id) {
  SECButtonBar* bar = GetBar();
  const HWND target = bar ? bar->GetNotifyWnd() : nullptr;
  if (!target) return FALSE;
  CWnd* window = GetWnd();
  // A button without a window sends a null lParam.
  const HWND from = window ? window->GetSafeHwnd() : nullptr;
  ::SendMessage(target, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
  return TRUE;
}

BOOL SECWndBtn::OnCustomizeMouse(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return FALSE; }
