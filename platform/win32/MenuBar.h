#pragma once
// A top-level window's menu bar: where its items lie, and how it opens their
// popups. Alt with a letter (WM_SYSCHAR), F10 and a press on an item (the
// display's SC_MOUSEMENU) reach DefWindowProc as WM_SYSCOMMAND SC_KEYMENU or
// SC_MOUSEMENU; the window hears WM_INITMENU, then WM_INITMENUPOPUP for the popup
// and its sub-menus, and a chosen item is posted as WM_COMMAND (high word 0).
// Shown live, Left and Right (or the pointer on another item) move to the
// neighbouring item's popup; otherwise the popup is answered as TrackPopupMenu's.

#include <vector>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTypes.h"

inline constexpr WPARAM SC_MOUSEMENU = 0xF090;

namespace qv {

// The items' rectangles relative to the window rectangle (its top-left corner at
// 0, 0), in the message font with the fixed table's sizes; none without a menu.
std::vector<RECT> MenuBarItemRects(HWND window);

}  // namespace qv

namespace qv::detail {

// DefWindowProc's SC_KEYMENU (lParam: the letter typed with Alt, 0 for F10) and
// SC_MOUSEMENU (lParam: the screen point pressed).
void MenuBarCommand(HWND window, WPARAM command, LPARAM lParam);

}  // namespace qv::detail
