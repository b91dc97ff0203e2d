#pragma once
// Relations between windows. Children are in z-order, which is creation order
// unless changed with SetWindowPos: GW_CHILD answers the first child created.
// A child (WS_CHILD) has a parent; a top-level window may have an owner, the
// top-level ancestor of the window named as parent when it was made.

#include "platform/win32/WindowTypes.h"

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// The desktop: the parent of top-level windows, covering the screen.
HWND GetDesktopWindow();
// The parent of a child, the owner of a popup, else null.
HWND GetParent(HWND window);
// Makes the window a child of the new parent (null: top-level); answers the old parent.
HWND SetParent(HWND window, HWND newParent);
HWND GetAncestor(HWND window, UINT flags);
HWND GetWindow(HWND window, UINT command);
HWND GetTopWindow(HWND window);
HWND GetNextWindow(HWND window, UINT command);
// True when window is a descendant of parent through WS_CHILD parents.
BOOL IsChild(HWND parent, HWND window);
// A direct child with the id.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
// Calls the procedure for every descendant, depth first, until it answers FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// A top-level window by class and title (either may be null).
HWND FindWindow(LPCSTR className, LPCSTR title);
// The deepest visible, enabled window at a screen point.
HWND WindowFromPoint(POINT screenPoint);
// The visible child of parent at a point of its client area, else parent itself
// when the point is inside it, else null.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
