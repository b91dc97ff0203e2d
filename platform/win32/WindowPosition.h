#pragma once
// Where windows are and whether they show: rectangles, coordinate mapping,
// moving, z-order, showing, minimising and maximising, placement.

#include "platform/win32/WindowTypes.h"

BOOL GetWindowRect(HWND window, RECT* rect);  // on the screen
BOOL GetClientRect(HWND window, RECT* rect);  // (0, 0, width, height) of the client area
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Maps points between client areas (null: the screen); answers the horizontal
// offset in the low word and the vertical in the high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Without SWP_NOACTIVATE a top-level window is activated.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);
// Showing or hiding sends WM_SHOWWINDOW, then WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED with SWP_SHOWWINDOW (SWP_HIDEWINDOW) | SWP_NOACTIVATE |
// SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER; a child of a hidden parent gets
// WM_SHOWWINDOW alone. Answers whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
// Visible itself and through all its parents.
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

namespace qv {

// Sizes a window as the user does by dragging its frame (the display back end,
// the automation endpoint): WM_GETMINMAXINFO limits the size.
BOOL SizeWindowAsUser(HWND window, const RECT& screenRect);

// Moves a top-level window to the middle of `over` (its window rectangle), or of the work
// area when `over` is null, hidden or minimised; the window is kept inside the work area.
void CentreWindowOver(HWND window, HWND over);

}  // namespace qv
