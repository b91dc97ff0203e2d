#pragma once
// Popup menus tracked live (with the display and no responder): a window of the
// class "#32768" per open level, and a modal loop that holds the mouse capture and
// takes every key until an item is chosen or the menu closes. The owner hears
// WM_ENTERMENULOOP, WM_MENUSELECT each time the highlight moves (and once with
// 0xFFFF as the menu closes), then WM_EXITMENULOOP. Up and Down move (past
// separators, round the ends), Right and Enter open a sub-menu, Left and Escape
// close one, a mnemonic letter chooses (or moves among several with it), Alt and
// F10 close; a click outside closes the menu and is dropped. A button released on
// an enabled item chooses it.

#include <vector>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTypes.h"

inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

namespace qv {

inline constexpr char kPopupMenuClass[] = "#32768";

// A menu bar's popup: its window and item, so that Left, Right and the pointer on
// another bar item move to that item's popup.
struct MenuBarSource {
  HWND window = nullptr;
  int item = 0;
  bool byKey = false;  // opened from the keyboard: the first item is highlighted
};

struct MenuOutcome {
  UINT chosen = 0;   // the item's id; 0 when none was chosen
  int nextBarItem = -1;  // from a menu bar: the item whose popup to open next
};

// Tracks the menu at the screen point (TPM_ alignment flags) for the owner.
MenuOutcome TrackMenu(HMENU menu, UINT flags, POINT at, HWND owner, const MenuBarSource* bar = nullptr);
// The windows of the menu being tracked, outermost first; none when no menu is open.
std::vector<HWND> OpenMenuWindows();
// The menu an open menu window shows and its highlighted item (-1: none).
HMENU MenuOfWindow(HWND window, int* highlighted = nullptr);
// The menu bar item of the window whose popup is open, or -1.
int OpenMenuBarItem(HWND window);
// Chooses the enabled item with the id in an open level, as a click would; false
// when no open level offers it.
bool ChooseInOpenMenu(UINT id);

}  // namespace qv
