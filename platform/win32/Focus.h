#pragma once
// Keyboard focus, activation of top-level windows, mouse capture and the enabled state.
//
// SetFocus(B) sends WM_KILLFOCUS to the old window (wParam B), then WM_SETFOCUS to
// B (wParam the old window); during WM_KILLFOCUS GetFocus already answers B.
// Activation sends WM_ACTIVATE(WA_INACTIVE) to the old window before
// WM_ACTIVATE(WA_ACTIVE or WA_CLICKACTIVE) to the new one. Disabled windows are
// never activated and never get the focus.

#include "platform/win32/WindowTypes.h"

HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Disabling sends WM_CANCELMODE, sets WS_DISABLED, takes the focus from the window
// and its children, then sends WM_ENABLE. Answers whether it was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

namespace qv {

// A window a modal loop disabled takes no input: a press on it, or a command from its
// frame or the window system, activates instead the window the loop runs in, the
// topmost visible, enabled top-level window that the window's top-level window owns
// (directly or further down). Nothing happens when it owns none.
void ActivateModalWindowOver(HWND disabled);

}  // namespace qv

