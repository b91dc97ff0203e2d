#pragma once
// A window's text, styles, id, procedure, user data and extra bytes. The enabled
// and visible states read back as WS_DISABLED and WS_VISIBLE; setting GWLP_WNDPROC
// subclasses the window.

#include <string>

#include "platform/win32/WindowTypes.h"

LONG_PTR GetWindowLongPtr(HWND window, int index);
// Answers the previous value; 0 for a dead window or an index outside the extra bytes.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
// Through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, so controls answer for themselves.
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetWindowTextLength(HWND window);

namespace qv {

// The whole window text (WM_GETTEXT with a buffer of the right size).
std::string GetWindowTextString(HWND window);

}  // namespace qv
