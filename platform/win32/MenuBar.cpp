/*
 * Locates a top-level window's menu bar items and runs the bar when DefWindowProc passes on
 * SC_KEYMENU or SC_MOUSEMENU. MenuBarItemRects lays the items out left to right, starting at the
 * frame inset and below the caption; each item is as wide as its text without '&' plus padding.
 * ItemAtPoint and MenuBarCommand both use these rectangles. MenuBarCommand picks the first item by
 * pointer position or by mnemonic and sends WM_INITMENU once. It then posts a command for a bar
 * item, hands the popup to TrackPopupMenu when not shown live, or tracks the popup itself and
 * follows the tracker to neighbouring items until one is chosen or none is left.
 */
#include "platform/win32/MenuBar.h"

#include "platform/runtime/CodePage.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/PopupMenu.h"
#include "platform/win32/Rect.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/internal/Hooks.h"

namespace {

// Pixels added on each side of an item's text, so text measuring 30 gives an item 44 wide.
constexpr int kItemPadding = 7;

std::string ItemText(HMENU menu, int item) {
  // The buffer starts zeroed, so if nothing is written into it the item's text is empty.
  char text[256] = {};
  GetMenuString(menu, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Drops each '&' that has a character after it and keeps that character, so "&File" becomes "File"
// and "A&&B" becomes "A&B"; a trailing '&' stays.
std::string WithoutPrefix(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// The item whose mnemonic is the letter, or -1.
int ItemWithMnemonic(HMENU menu, unsigned char letter) {
  // Both sides go through ToLower1252, so Alt+F and Alt+f find the same item.
  const unsigned char wanted = qv::ToLower1252(letter);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const std::string text = ItemText(menu, i);
    // Only the first '&' not followed by another '&' marks the mnemonic: "&&" is skipped by
    // searching again two places on, and the break ends the search after the first real marker. In
    // "Save && &Quit" the '&' at 5 is doubled, so the search resumes at 7 and finds Q at 9.
    for (size_t at = text.find('&'); at != std::string::npos && at + 1 < text.size(); at = text.find('&', at + 2)) {
      if (text[at + 1] == '&') continue;
      if (qv::ToLower1252(static_cast<unsigned char>(text[at + 1])) == wanted) return i;
      break;
    }
  }
  return -1;
}

int ItemAtPoint(HWND window, POINT screen) {
  RECT rect;
  GetWindowRect(window, &rect);
  // Converts to coordinates relative to the window rectangle, as MenuBarItemRects answers them; a
  // window without a menu has no rectangles and gets -1.
  const POINT at{screen.x - rect.left, screen.y - rect.top};
  const std::vector<RECT> items = qv::MenuBarItemRects(window);
  for (size_t i = 0; i < items.size(); ++i)
    if (PtInRect(&items[i], at)) return static_cast<int>(i);
  return -1;
}

// The high word 0 marks the WM_COMMAND as coming from a menu; only the low 16 bits of the id are
// kept.
void PostCommand(HWND window, UINT id) { PostMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); }

}  // namespace

namespace qv {

std::vector<RECT> MenuBarItemRects(HWND window) {
  std::vector<RECT> rects;
  const auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  // A child window never has a bar here, so its list stays empty.
  const HMENU menu = (style & WS_CHILD) ? nullptr : GetMenu(window);
  if (!menu) return rects;
  const auto exStyle = static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE));
  const RECT frame = NonClientInsets(style, exStyle, false, false);
  int top = frame.bottom;  // the frame alone; the caption and the bar lie below it
  if ((style & WS_CAPTION) == WS_CAPTION)
    top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  const LOGFONT font = CurrentMetrics().MessageFont();
  int x = frame.left;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // Text is measured without its '&' markers.
    const int width = CurrentMetrics().TextExtent(font, WithoutPrefix(ItemText(menu, i))).cx + 2 * kItemPadding;
    // Every item is SM_CYMENU high and starts where the previous one ended: frame.left 4 with
    // widths 44 and 60 gives x from 4 to 48 and from 48 to 108.
    rects.push_back({x, top, x + width, top + GetSystemMetrics(SM_CYMENU)});
    x += width;
  }
  return rects;
}

}  // namespace qv

namespace qv::detail {

void MenuBarCommand(HWND window, WPARAM command, LPARAM lParam) {
  // The bar belongs to the top-level ancestor, so a command reaching a child opens the root's
  // menu.
  const HWND root = GetAncestor(window, GA_ROOT);
  const HMENU menu = GetMenu(root);
  // A window a modal loop disabled opens no menu: a command from it would run inside the loop.
  if (!menu || GetMenuItemCount(menu) <= 0 || !IsWindowEnabled(root)) return;
  // The low four bits are masked off first, so SC_KEYMENU with any of them set still counts as the
  // keyboard.
  const bool byKey = (command & 0xFFF0) == SC_KEYMENU;
  // By pointer, the item under the screen point; by Alt with a letter, the item with that
  // mnemonic; by F10 (lParam 0), the first item.
  int item = !byKey ? ItemAtPoint(root, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})
             : lParam ? ItemWithMnemonic(menu, static_cast<unsigned char>(lParam))
                      : 0;
  // An unmatched letter or a press beside every item opens nothing and sends no WM_INITMENU.
  if (item < 0) return;
  // Sent once per activation; moving to a neighbouring popup repeats only the WM_INITMENUPOPUP
  // step.
  SendMessage(root, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  // Handlers run during the loop can destroy the window or the menu, so every round checks that
  // both still exist.
  while (item >= 0 && IsWindow(root) && IsMenu(menu)) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
    // A grayed or disabled item ends the activation, even when it was reached by moving from a
    // neighbour.
    if (state & (MF_GRAYED | MF_DISABLED)) return;
    const HMENU popup = GetSubMenu(menu, item);
    if (!popup) {  // a command on the bar itself
      PostCommand(root, GetMenuItemID(menu, item));
      return;
    }
    // The rectangles are computed afresh each round, and the popup opens at the item's bottom-left
    // corner in screen coordinates.
    const std::vector<RECT> items = MenuBarItemRects(root);
    RECT rect;
    GetWindowRect(root, &rect);
    const POINT below{rect.left + items[static_cast<size_t>(item)].left, rect.top + items[static_cast<size_t>(item)].bottom};
    if (!ShownLive()) {
      // TrackPopupMenu sends WM_INITMENUPOPUP itself and posts the chosen WM_COMMAND, so nothing
      // is left to do here.
      TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, below.x, below.y, 0, root, nullptr);
      return;
    }
    InitMenuPopups(root, popup, static_cast<WORD>(item));
    const MenuBarSource source{root, item, byKey};
    // The tracker answers either a chosen id or the bar item to open next; a negative next item
    // ends the loop.
    const MenuOutcome outcome = TrackMenu(popup, 0, below, root, &source);
    if (outcome.chosen) {
      PostCommand(root, outcome.chosen);
      return;
    }
    item = outcome.nextBarItem;
  }
}

}  // namespace qv::detail
