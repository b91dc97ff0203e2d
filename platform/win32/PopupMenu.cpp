/*
 * Runs a popup menu and its cascaded sub-menus modally with a message loop of its own. TrackMenu
 * builds a Tracking holding the owner, the fonts and the open levels, and publishes it through the
 * kernel part MenuTrackingState, so that the menu window procedure and the query functions at the
 * end can reach it. Tracker opens the first level, and Run takes messages: key and mouse messages
 * go to Key and Mouse, and all others are dispatched. Each Level is one menu window with a
 * snapshot of its items taken when it opens; opening a sub-menu appends a level and closing pops
 * it. The outcome carries a chosen command id or a neighbouring menu-bar item to open next.
 */
#include "platform/win32/PopupMenu.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/runtime/CodePage.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/FrameControl.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Menu.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/Message.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"

namespace {

// Fixed pixel widths, not scaled by the resolution.
constexpr int kCheckColumn = 20;   // room for the check mark left of the text
constexpr int kArrowColumn = 20;   // room for a sub-menu's arrow right of it
constexpr int kShortcutGap = 16;   // between the text and the shortcut after its tab
constexpr int kSeparatorHeight = 9;

struct Item {
  std::string text;      // before the tab
  std::string shortcut;  // after it
  // Flags as read from GetMenuState; for a sub-menu item only the low byte is kept.
  UINT state = 0;
  UINT id = 0;
  HMENU popup = nullptr;
  RECT rect{};  // in the menu window's client area
  bool Separator() const { return (state & MF_SEPARATOR) != 0; }
  // Separators count as disabled, so they can never be chosen.
  bool Enabled() const { return !(state & (MF_GRAYED | MF_DISABLED)) && !Separator(); }
};

struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  std::vector<Item> items;
  // -1 when no item is lit.
  int highlighted = -1;
};

struct Tracking {
  HWND owner = nullptr;
  UINT flags = 0;
  const qv::MenuBarSource* bar = nullptr;
  std::vector<Level> levels;
  // Setting done ends Run's loop after the current message.
  bool done = false;
  qv::MenuOutcome outcome;
  // Both fonts are created and deleted by TrackMenu, and Paint selects them.
  HFONT font = nullptr;
  HFONT boldFont = nullptr;
};

struct MenuTrackingState {
  // Points to the Tracking on TrackMenu's stack. It is non-null only during TrackMenu, and while
  // it is set a second TrackMenu is refused.
  Tracking* active = nullptr;
};

Tracking* Active() { return qv::TheKernel().Part<MenuTrackingState>().active; }

Level* LevelOf(HWND window) {
  Tracking* tracking = Active();
  if (!tracking) return nullptr;
  for (Level& level : tracking->levels)
    if (level.window == window) return &level;
  return nullptr;
}

std::string PlainText(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // "&x" keeps only x, so "Save &As" gives "Save As" and "A&&B" gives "A&B"; a trailing lone "&"
    // stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// The letter after the single "&", lower-cased; 0 for none.
unsigned char Mnemonic(const std::string& text) {
  // "&&" is skipped as a literal ampersand, so "A&&B &Copy" answers 'c'. The first mnemonic found
  // wins.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return qv::ToLower1252(static_cast<unsigned char>(text[i + 1]));
    ++i;
  }
  return 0;
}

std::vector<Item> ItemsOf(HMENU menu) {
  std::vector<Item> items;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    Item item;
    const auto position = static_cast<UINT>(i);
    item.popup = GetSubMenu(menu, i);
    // Only the low byte is kept for a sub-menu item, so higher bits in its state are not taken as
    // flags.
    item.state = GetMenuState(menu, position, MF_BYPOSITION) & (item.popup ? 0xFFu : ~0u);
    item.id = item.popup ? 0 : GetMenuItemID(menu, i);
    // GetMenuString fills at most this buffer, so longer text is cut.
    char text[256] = {};
    GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
    const std::string whole = text;
    // Split at the first tab: "&Open\tCtrl+O" gives text "&Open" and shortcut "Ctrl+O"; with no
    // tab the shortcut stays empty.
    const size_t tab = whole.find('\t');
    item.text = whole.substr(0, tab);
    if (tab != std::string::npos) item.shortcut = whole.substr(tab + 1);
    items.push_back(std::move(item));
  }
  return items;
}

LRESULT MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterMenuClass() {
  WNDCLASS menuClass;
  menuClass.lpfnWndProc = MenuWindowProc;
  menuClass.lpszClassName = qv::kPopupMenuClass;
  RegisterClass(&menuClass);  // fails harmlessly once registered
}

// Lays the items out and answers the client size.
SIZE Layout(std::vector<Item>& items) {
  const LOGFONT font = qv::CurrentMetrics().MessageFont();
  const int itemHeight = GetSystemMetrics(SM_CYMENU);
  int textWidth = 0;
  int shortcutWidth = 0;
  for (const Item& item : items) {
    textWidth = std::max<int>(textWidth, qv::CurrentMetrics().TextExtent(font, PlainText(item.text)).cx);
    shortcutWidth = std::max<int>(shortcutWidth, qv::CurrentMetrics().TextExtent(font, item.shortcut).cx);
  }
  // Every item gets the same width. Example: widest text 60 and widest shortcut 40 give
  // 20+60+16+40+20 = 156; with no shortcuts the gap is dropped, giving 100.
  const int width = kCheckColumn + textWidth + (shortcutWidth ? kShortcutGap + shortcutWidth : 0) + kArrowColumn;
  int y = 0;
  for (Item& item : items) {
    // Items are stacked from y = 0 with no padding, so the returned height is the sum of the item
    // heights.
    const int height = item.Separator() ? kSeparatorHeight : itemHeight;
    item.rect = {0, y, width, y + height};
    y += height;
  }
  return {width, y};
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  const Level* level = LevelOf(window);
  const Tracking* tracking = Active();
  RECT client;
  GetClientRect(window, &client);
  // The whole background is painted here, because WM_ERASEBKGND is answered without erasing.
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  // A menu window with no level in the active tracking only gets its background.
  if (level && tracking) {
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < level->items.size(); ++i) {
      const Item& item = level->items[i];
      RECT rect = item.rect;
      if (item.Separator()) {
        // Example: a separator from 20 to 29 draws a one-pixel line at y = 24, inset 2 px on each
        // side.
        const int middle = (rect.top + rect.bottom) / 2;
        RECT line{rect.left + 2, middle, rect.right - 2, middle + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
        continue;
      }
      const bool lit = static_cast<int>(i) == level->highlighted;
      if (lit) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
      // The gray of a disabled item wins even when it is highlighted.
      SetTextColor(dc, GetSysColor(!item.Enabled() ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
      SelectObject(dc, (item.state & MF_DEFAULT) ? tracking->boldFont : tracking->font);
      if (item.state & MF_CHECKED) {
        RECT mark{rect.left + 2, rect.top, rect.left + kCheckColumn - 2, rect.bottom};
        DrawFrameControl(dc, &mark, DFC_MENU, DFCS_MENUCHECK);
      }
      RECT text{rect.left + kCheckColumn, rect.top, rect.right - kArrowColumn, rect.bottom};
      // The text is drawn with prefix handling so that "&" marks the mnemonic; the shortcut uses
      // DT_NOPREFIX and shows "&" as it is.
      DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      // Right-aligned in the same rectangle, so the shortcut ends at the arrow column.
      if (!item.shortcut.empty())
        DrawText(dc, item.shortcut.c_str(), static_cast<int>(item.shortcut.size()), &text,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (item.popup) {
        RECT arrow{rect.right - kArrowColumn + 4, rect.top, rect.right - 4, rect.bottom};
        DrawFrameControl(dc, &arrow, DFC_MENU, DFCS_MENUARROW);
      }
    }
  }
  EndPaint(window, &paint);
}

void Cancel() {
  if (Tracking* tracking = Active()) tracking->done = true;
}

LRESULT MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;
    // Clicking a menu window does not activate it, so the owner keeps activation.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_CLOSE:  // the window system's close of a popup
    // Both only end tracking; TrackMenu destroys the windows afterwards through CloseAll.
    case WM_CANCELMODE: Cancel(); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

class Tracker {
 public:
  explicit Tracker(Tracking& t) : t_(t) {}

  void Open(HMENU menu, POINT at, UINT flags, const RECT* beside);
  void Run();
  void CloseAll();

 private:
  // Requires at least one open level.
  Level& Innermost() { return t_.levels.back(); }
  void CloseAfter(size_t level);
  void Highlight(size_t level, int item, bool byMouse);
  void Step(int direction);
  void MoveOnBar(int direction);
  void OpenSubMenu(size_t level, bool highlightFirst);
  void Choose(size_t level, int item);
  void Key(const MSG& msg);
  void Character(unsigned char ch);
  void Mouse(const MSG& msg);
  // The level and item under a screen point; the level is -1 outside every menu.
  std::pair<int, int> HitAt(POINT screen) const;
  int BarItemAt(POINT screen) const;

  Tracking& t_;
};

void Tracker::Open(HMENU menu, POINT at, UINT flags, const RECT* beside) {
  Level level;
  level.menu = menu;
  level.items = ItemsOf(menu);
  const SIZE client = Layout(level.items);
  const DWORD style = WS_POPUP | WS_BORDER;
  RECT frame{0, 0, client.cx, client.cy};
  // Turns the client size into a window size that includes the border.
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOPMOST);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const RECT area = qv::CurrentMetrics().WorkArea();
  int x = at.x;
  int y = at.y;
  // Example: width 156 with TPM_RIGHTALIGN at x = 500 gives x = 344.
  if (flags & TPM_CENTERALIGN) x -= width / 2;
  else if (flags & TPM_RIGHTALIGN) x -= width;
  if (flags & TPM_VCENTERALIGN) y -= height / 2;
  else if (flags & TPM_BOTTOMALIGN) y -= height;
  // A sub-menu that would cross the right edge is placed flush against its parent's left edge,
  // while a first-level menu slides back inside the work area. The later clamps let the left and
  // top edges win when the menu is larger than the area.
  if (x + width > area.right) x = beside ? beside->left - width : area.right - width;  // a sub-menu opens to the left
  if (y + height > area.bottom) y = area.bottom - height;
  x = std::max<int>(x, area.left);
  y = std::max<int>(y, area.top);
  RegisterMenuClass();
  level.window = CreateWindowEx(WS_EX_TOPMOST, qv::kPopupMenuClass, "", style, x, y, width, height, t_.owner, nullptr,
                                nullptr, nullptr);
  // When creation fails no level is added; OpenSubMenu and Run check the level count for this.
  if (!level.window) return;
  t_.levels.push_back(std::move(level));
  ShowWindow(t_.levels.back().window, SW_SHOWNOACTIVATE);
}

void Tracker::CloseAfter(size_t level) {
  // Keeps levels 0 through level. Each level is popped before its window is destroyed, so LevelOf
  // no longer finds a window that is being destroyed.
  while (t_.levels.size() > level + 1) {
    const HWND window = t_.levels.back().window;
    t_.levels.pop_back();
    DestroyWindow(window);
  }
}

void Tracker::CloseAll() {
  while (!t_.levels.empty()) {
    const HWND window = t_.levels.back().window;
    t_.levels.pop_back();
    DestroyWindow(window);
  }
}

void Tracker::Highlight(size_t level, int item, bool byMouse) {
  // Deeper levels close even when the item does not change.
  CloseAfter(level);
  Level& open = t_.levels[level];
  if (open.highlighted == item) return;
  open.highlighted = item;
  InvalidateRect(open.window, nullptr, FALSE);
  if (item < 0) return;
  const Item& lit = open.items[static_cast<size_t>(item)];
  UINT flags = (lit.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_HILITE;
  if (lit.popup) flags |= MF_POPUP;
  if (byMouse) flags |= MF_MOUSESELECT;
  // WM_MENUSELECT carries a sub-menu item's position but a command item's id. Example: item 2 with
  // a sub-menu hovered by mouse sends low word 2 and flags MF_HILITE | MF_POPUP | MF_MOUSESELECT.
  const UINT what = lit.popup ? static_cast<UINT>(item) : lit.id;
  SendMessage(t_.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(what), static_cast<WORD>(flags)),
              reinterpret_cast<LPARAM>(open.menu));
}

// Moves the innermost level's highlight to the next item that is no separator.
void Tracker::Step(int direction) {
  const Level& level = Innermost();
  const int count = static_cast<int>(level.items.size());
  if (count == 0) return;
  int item = level.highlighted;
  for (int tries = 0; tries < count; ++tries) {
    // From no highlight, down starts at 0 and up at count-1; otherwise the index wraps, so with
    // count 4 item 3 moves down to 0. A menu of only separators is left unchanged after one round.
    item = item < 0 ? (direction > 0 ? 0 : count - 1) : (item + direction + count) % count;
    if (!level.items[static_cast<size_t>(item)].Separator()) {
      Highlight(t_.levels.size() - 1, item, false);
      return;
    }
  }
}

void Tracker::OpenSubMenu(size_t level, bool highlightFirst) {
  const Level& open = t_.levels[level];
  if (open.highlighted < 0) return;
  const Item& item = open.items[static_cast<size_t>(open.highlighted)];
  if (!item.popup || !item.Enabled()) return;
  CloseAfter(level);
  RECT rect;
  GetWindowRect(open.window, &rect);
  POINT corner{item.rect.right, item.rect.top};
  ClientToScreen(open.window, &corner);
  // The sub-menu opens at the parent window's right edge, level with the item and one pixel higher
  // when the item lies below the window's top. The parent's rect lets Open flip it to the left.
  Open(item.popup, {rect.right, corner.y - (corner.y - rect.top > 0 ? 1 : 0)}, 0, &rect);
  // Highlights the first item only when the sub-menu window was actually created.
  if (highlightFirst && t_.levels.size() == level + 2) Step(1);
}

void Tracker::Choose(size_t level, int item) {
  const Item& chosen = t_.levels[level].items[static_cast<size_t>(item)];
  if (chosen.popup) {
    Highlight(level, item, false);
    OpenSubMenu(level, true);
    return;
  }
  t_.done = true;
  // A disabled item still ends tracking, but outcome.chosen is left as it was.
  if (chosen.Enabled()) t_.outcome.chosen = chosen.id;
}

void Tracker::Character(unsigned char ch) {
  const Level& level = Innermost();
  const unsigned char wanted = qv::ToLower1252(ch);
  std::vector<int> matches;
  for (size_t i = 0; i < level.items.size(); ++i)
    if (!level.items[i].Separator() && Mnemonic(level.items[i].text) == wanted) matches.push_back(static_cast<int>(i));
  if (matches.empty()) return;
  const size_t levelIndex = t_.levels.size() - 1;
  if (matches.size() == 1) {
    Choose(levelIndex, matches.front());
    return;
  }
  // Several matches cycle to the next match after the highlight, wrapping around. Example: matches
  // {1,4} go from 1 to 4, from 4 to 1, and from no highlight to 1. A single match is chosen at
  // once.
  const auto next = std::upper_bound(matches.begin(), matches.end(), level.highlighted);
  Highlight(levelIndex, next == matches.end() ? matches.front() : *next, false);
}

void Tracker::MoveOnBar(int direction) {
  const int count = GetMenuItemCount(GetMenu(t_.bar->window));
  if (count <= 0) return;
  // Wraps around the bar; with 5 items, item 0 moving left gives 4. Tracking ends so the caller
  // can open that item.
  t_.outcome.nextBarItem = (t_.bar->item + direction + count) % count;
  t_.done = true;
}

// Keys are taken as they come, untranslated, so no character is left behind for
// the window with the focus; characters queued before are dropped.
void Tracker::Key(const MSG& msg) {
  // Only key-down messages act.
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
  const auto key = static_cast<UINT>(msg.wParam);
  const size_t innermost = t_.levels.size() - 1;
  switch (key) {
    case VK_UP: Step(-1); break;
    case VK_DOWN: Step(1); break;
    case VK_RIGHT: {
      const Level& level = Innermost();
      const bool opens = level.highlighted >= 0 && level.items[static_cast<size_t>(level.highlighted)].popup;
      // Right opens the highlighted sub-menu; without one it moves to the next bar item when the
      // menu came from a bar.
      if (opens) OpenSubMenu(innermost, true);
      else if (t_.bar) MoveOnBar(1);
      break;
    }
    case VK_LEFT:
      // In a sub-menu, Left and Escape close only the innermost level.
      if (innermost > 0) CloseAfter(innermost - 1);
      else if (t_.bar) MoveOnBar(-1);
      break;
    case VK_RETURN:
      if (Innermost().highlighted >= 0) Choose(innermost, Innermost().highlighted);
      else t_.done = true;
      break;
    case VK_ESCAPE:
      if (innermost > 0) CloseAfter(innermost - 1);
      else t_.done = true;
      break;
    case VK_MENU:
    case VK_F10: t_.done = true; break;
    default:
      // Other keys are turned into a character with only the Shift state and matched against the
      // mnemonics.
      if (const std::optional<char> ch =
              qv::detail::CharacterOfKey(key, qv::IsKeyDown(VK_SHIFT), false, false, false))
        Character(static_cast<unsigned char>(*ch));
      break;
  }
}

std::pair<int, int> Tracker::HitAt(POINT screen) const {
  // Searches innermost first, because a sub-menu may overlap its parent. A point in a menu window
  // but on no item, such as its border, gives item -1.
  for (size_t level = t_.levels.size(); level-- > 0;) {
    const Level& open = t_.levels[level];
    RECT rect;
    GetWindowRect(open.window, &rect);
    if (!PtInRect(&rect, screen)) continue;
    POINT client = screen;
    ScreenToClient(open.window, &client);
    for (size_t i = 0; i < open.items.size(); ++i)
      if (PtInRect(&open.items[i].rect, client)) return {static_cast<int>(level), static_cast<int>(i)};
    return {static_cast<int>(level), -1};
  }
  return {-1, -1};
}

int Tracker::BarItemAt(POINT screen) const {
  if (!t_.bar) return -1;
  RECT window;
  GetWindowRect(t_.bar->window, &window);
  const std::vector<RECT> items = qv::MenuBarItemRects(t_.bar->window);
  // The bar's item rectangles are relative to the bar window's top-left corner, not to its client
  // area.
  const POINT at{screen.x - window.left, screen.y - window.top};
  for (size_t i = 0; i < items.size(); ++i)
    if (PtInRect(&items[i], at)) return static_cast<int>(i);
  return -1;
}

void Tracker::Mouse(const MSG& msg) {
  POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  // With capture held, the coordinates are relative to msg.hwnd and are converted to screen
  // coordinates here.
  ClientToScreen(msg.hwnd, &screen);
  const auto [level, item] = HitAt(screen);
  const int barItem = level < 0 ? BarItemAt(screen) : -1;
  const bool choosingButton =
      msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (t_.flags & TPM_RIGHTBUTTON));
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (level >= 0 && item >= 0) {
        Highlight(static_cast<size_t>(level), item, true);
        OpenSubMenu(static_cast<size_t>(level), false);
      } else if (barItem >= 0 && barItem != t_.bar->item) {
        t_.outcome.nextBarItem = barItem;
        t_.done = true;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A press inside a menu does nothing, since choosing happens on release.
      if (level < 0) {
        if (barItem >= 0 && barItem != t_.bar->item) t_.outcome.nextBarItem = barItem;
        t_.done = true;  // outside: the menu closes, its own bar item too
      }
      break;
    default:
      // A release on a sub-menu item or a disabled item leaves the menu open. The right button
      // chooses only with TPM_RIGHTBUTTON.
      if (choosingButton && level >= 0 && item >= 0) {
        const Item& target = t_.levels[static_cast<size_t>(level)].items[static_cast<size_t>(item)];
        if (!target.popup && target.Enabled()) {
          t_.outcome.chosen = target.id;
          t_.done = true;
        }
      }
      break;
  }
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

void Tracker::Run() {
  if (t_.levels.empty()) return;
  // Capture routes all mouse input to the loop, with coordinates relative to the first menu
  // window.
  SetCapture(t_.levels.front().window);
  // A menu opened from the bar by keyboard starts with its first item lit.
  if (t_.bar && t_.bar->byKey) Step(1);
  while (!t_.done) {
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // WM_QUIT is posted again so an outer loop sees it after the menu closes.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsKeyMessage(msg.message)) Key(msg);
    else if (IsMouseMessage(msg.message)) Mouse(msg);
    else DispatchMessage(&msg);
    // Also stops when the owner is destroyed, every level has closed, or another window has taken
    // the capture.
    if (!IsWindow(t_.owner) || t_.levels.empty() || GetCapture() != t_.levels.front().window) break;
  }
}

}  // namespace

namespace qv {

MenuOutcome TrackMenu(HMENU menu, UINT flags, POINT at, HWND owner, const MenuBarSource* bar) {
  MenuTrackingState& state = TheKernel().Part<MenuTrackingState>();
  // Refuses nested tracking, an invalid menu and an invalid owner, answering a default outcome.
  if (state.active || !IsMenu(menu) || !IsWindow(owner)) return {};
  Tracking tracking;
  tracking.owner = owner;
  tracking.flags = flags;
  tracking.bar = bar;
  LOGFONT font = CurrentMetrics().MessageFont();
  tracking.font = CreateFontIndirect(&font);
  // A bold copy for items marked MF_DEFAULT.
  font.lfWeight = FW_BOLD;
  tracking.boldFont = CreateFontIndirect(&font);
  // Published before any message is sent, so handlers and the menu procedure see the state.
  state.active = &tracking;
  if (bar) InvalidateRect(bar->window, nullptr, FALSE);  // the bar shows its open item
  SendMessage(owner, WM_ENTERMENULOOP, bar ? FALSE : TRUE, 0);
  Tracker tracker(tracking);
  // The owner may have been destroyed while handling WM_ENTERMENULOOP.
  if (IsWindow(owner)) {
    tracker.Open(menu, at, flags, nullptr);
    tracker.Run();
  }
  // Releases the capture only when a menu window holds it.
  if (GetCapture() && LevelOf(GetCapture())) ReleaseCapture();
  tracker.CloseAll();
  state.active = nullptr;
  if (bar && IsWindow(bar->window)) InvalidateRect(bar->window, nullptr, FALSE);
  DeleteObject(tracking.font);
  DeleteObject(tracking.boldFont);
  // A high word of 0xFFFF with a null menu tells the owner that the menu has closed.
  if (IsWindow(owner)) SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  if (IsWindow(owner)) SendMessage(owner, WM_EXITMENULOOP, bar ? FALSE : TRUE, 0);
  return tracking.outcome;
}

// Outermost level first; empty when nothing is being tracked.
std::vector<HWND> OpenMenuWindows() {
  std::vector<HWND> windows;
  if (const Tracking* tracking = Active())
    for (const Level& level : tracking->levels) windows.push_back(level.window);
  return windows;
}

// Null and -1 for any window that is not an open menu window.
HMENU MenuOfWindow(HWND window, int* highlighted) {
  const Level* level = LevelOf(window);
  if (highlighted) *highlighted = level ? level->highlighted : -1;
  return level ? level->menu : nullptr;
}

int OpenMenuBarItem(HWND window) {
  const Tracking* tracking = Active();
  return tracking && tracking->bar && tracking->bar->window == window ? tracking->bar->item : -1;
}

bool ChooseInOpenMenu(UINT id) {
  Tracking* tracking = Active();
  if (!tracking) return false;
  for (const Level& level : tracking->levels)
    for (const Item& item : level.items)
      if (!item.popup && item.Enabled() && item.id == id) {
        tracking->outcome.chosen = id;
        tracking->done = true;
        PostMessage(tracking->owner, WM_NULL, 0, 0);  // wakes the loop
        return true;
      }
  return false;
}

}  // namespace qv
