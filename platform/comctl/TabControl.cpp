/*
 * Implements a tab strip window: TCM_ messages edit a vector of tabs, each holding a text and an
 * LPARAM, plus the selected index, all kept in TabState. Handle routes each message to a helper.
 * Mouse clicks and Ctrl+Tab go through Choose, which asks the parent with TCN_SELCHANGING before
 * changing the selection and reports TCN_SELCHANGE after it. Tab rectangles are not stored; they
 * are recomputed from the texts and the current font whenever they are needed, so the layout
 * follows any change of text or font at once.
 */
#include "platform/comctl/TabControl.h"

#include <string>
#include <vector>

#include "platform/win32/CommonControls.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"

namespace {

// Padding is added on both sides: a tab is its text width plus 12 pixels wide, and the row is
// tmHeight plus 6 pixels tall.
constexpr int kTextPaddingX = 6;
constexpr int kTextPaddingY = 3;
constexpr int kBorder = 2;  // the display area's frame

struct Tab {
  std::string text;
  LPARAM param = 0;
};

// selected is -1 when no tab is selected and otherwise indexes tabs; Insert, Delete and
// TCM_SETCURSEL keep it that way. A null font leaves the DC's own font in use when painting.
struct TabState {
  std::vector<Tab> tabs;
  int selected = -1;
  HFONT font = nullptr;
};

// The state table is a function-local static, built on first use, and one table serves every tab
// control window.
qv::detail::ControlStates<TabState>& States() {
  static qv::detail::ControlStates<TabState> states;
  return states;
}

class TabControl {
 public:
  TabControl(HWND window, TabState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  int Count() const { return static_cast<int>(s_.tabs.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  int RowHeight() const { return qv::detail::FontMetrics(window_, s_.font).tmHeight + 2 * kTextPaddingY; }
  RECT ItemRect(int index) const;
  int TabAt(POINT point) const;
  LRESULT Insert(int index, const TCITEM* item);
  LRESULT Delete(int index);
  LRESULT SetItem(int index, const TCITEM* item);
  LRESULT GetItem(int index, TCITEM* item) const;
  void AdjustRect(bool toWindow, RECT* rect) const;
  // The user's choice: asks the parent, then selects and tells it.
  void Choose(int index);
  void Paint();

  HWND window_;
  TabState& s_;
};

// Tabs sit left to right with no gap, so the left edge is the sum of the widths of every earlier
// tab; e.g. texts 40 and 30 pixels wide give tab 1 the rectangle {52, 0, 94, RowHeight}. Callers
// must pass a valid index.
RECT TabControl::ItemRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += qv::detail::TextWidth(window_, s_.font, s_.tabs[i].text) + 2 * kTextPaddingX;
  const int width = qv::detail::TextWidth(window_, s_.font, s_.tabs[index].text) + 2 * kTextPaddingX;
  return {left, 0, left + width, RowHeight()};
}

// A point below the tab row or past the last tab gives -1, which Choose ignores.
int TabControl::TabAt(POINT point) const {
  for (int i = 0; i < Count(); ++i) {
    const RECT rect = ItemRect(i);
    if (PtInRect(&rect, point)) return i;
  }
  return -1;
}

// A negative index or a null item fails with -1. An index past the end appends, and the index
// actually used is returned.
LRESULT TabControl::Insert(int index, const TCITEM* item) {
  if (!item || index < 0) return -1;
  if (index > Count()) index = Count();
  Tab tab;
  if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
  if (item->mask & TCIF_PARAM) tab.param = item->lParam;
  s_.tabs.insert(s_.tabs.begin() + index, std::move(tab));
  // Inserting while nothing is selected selects tab 0, which is the new tab when the control was
  // empty. Inserting at or before the selected tab shifts the index so it still names the same
  // tab.
  if (s_.selected < 0) {
    s_.selected = 0;
  } else if (index <= s_.selected) {
    ++s_.selected;
  }
  Redraw();
  return index;
}

LRESULT TabControl::Delete(int index) {
  if (!Valid(index)) return FALSE;
  s_.tabs.erase(s_.tabs.begin() + index);
  // Deleting the selected tab leaves none selected rather than moving to a neighbour; deleting an
  // earlier tab shifts the index down.
  if (index == s_.selected) {
    s_.selected = -1;
  } else if (index < s_.selected) {
    --s_.selected;
  }
  Redraw();
  return TRUE;
}

LRESULT TabControl::SetItem(int index, const TCITEM* item) {
  if (!Valid(index) || !item) return FALSE;
  if (item->mask & TCIF_TEXT) s_.tabs[index].text = item->pszText ? item->pszText : "";
  if (item->mask & TCIF_PARAM) s_.tabs[index].param = item->lParam;
  Redraw();
  return TRUE;
}

LRESULT TabControl::GetItem(int index, TCITEM* item) const {
  if (!Valid(index) || !item) return FALSE;
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
    qv::detail::CopyText(s_.tabs[index].text, item->pszText, static_cast<size_t>(item->cchTextMax));
  if (item->mask & TCIF_PARAM) item->lParam = s_.tabs[index].param;
  return TRUE;
}

// With toWindow false, the window rectangle shrinks to the display area by kBorder on three sides
// and by the row plus kBorder at the top; with toWindow true the same amounts are added back. E.g.
// a row height of 19 turns {0, 0, 200, 100} into {2, 21, 198, 98}.
void TabControl::AdjustRect(bool toWindow, RECT* rect) const {
  const int sign = toWindow ? -1 : 1;
  rect->left += sign * kBorder;
  rect->right -= sign * kBorder;
  rect->top += sign * (RowHeight() + kBorder);
  rect->bottom -= sign * kBorder;
}

void TabControl::Choose(int index) {
  if (!Valid(index) || index == s_.selected) return;
  NMHDR header{nullptr, 0, TCN_SELCHANGING};
  // A non-zero answer vetoes the change. IsWindow is checked because the parent's handler may have
  // destroyed the control.
  if (qv::detail::NotifyParent(window_, header) != 0 || !IsWindow(window_)) return;
  s_.selected = index;
  Redraw();
  header.code = TCN_SELCHANGE;
  qv::detail::NotifyParent(window_, header);
}

void TabControl::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  RECT area;
  GetClientRect(window_, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
  // The display area's frame starts below the tab row; the tabs are drawn afterwards, over it.
  area.top = RowHeight();
  DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < Count(); ++i) {
    RECT rect = ItemRect(i);
    if (i != s_.selected) rect.top += kBorder;  // the selected tab stands out
    DrawEdge(dc, &rect, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    DrawText(dc, s_.tabs[i].text.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(window_, &paint);
}

bool IsCtrlTab(WPARAM key) { return key == VK_TAB && qv::IsKeyDown(VK_CONTROL); }

LRESULT TabControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_GETITEMCOUNT: return Count();
    case TCM_INSERTITEM: return Insert(qv::detail::SignedParam(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_DELETEITEM: return Delete(qv::detail::SignedParam(wParam));
    case TCM_SETITEM: return SetItem(qv::detail::SignedParam(wParam), reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETITEM: return GetItem(qv::detail::SignedParam(wParam), reinterpret_cast<TCITEM*>(lParam));
    case TCM_GETITEMRECT: {
      const int index = qv::detail::SignedParam(wParam);
      if (!Valid(index) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
      return TRUE;
    }
    case TCM_GETCURSEL: return s_.selected;
    // Sets the selection without asking or telling the parent and returns the previous one; an
    // invalid index returns -1 and leaves the selection unchanged.
    case TCM_SETCURSEL: {
      const int index = qv::detail::SignedParam(wParam);
      if (!Valid(index)) return -1;
      const int previous = s_.selected;
      s_.selected = index;
      Redraw();
      return previous;
    }
    case TCM_ADJUSTRECT:
      if (lParam) AdjustRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      // Casting through short keeps positions left of or above the client area negative.
      Choose(TabAt({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}));
      return 0;
    // Tab is claimed only when the pending message is a Ctrl+Tab key-down, so a plain Tab still
    // moves focus between dialog controls.
    case WM_GETDLGCODE: {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      const bool ctrlTab = msg && msg->message == WM_KEYDOWN && IsCtrlTab(msg->wParam);
      return ctrlTab ? DLGC_WANTTAB : 0;
    }
    case WM_KEYDOWN:
      if (IsCtrlTab(wParam) && Count() > 0) {
        // A step of Count() - 1 modulo Count() goes back one and wraps: with 3 tabs and tab 0
        // selected, Ctrl+Shift+Tab gives (0 + 2) % 3 = 2. With no selection (-1), Ctrl+Tab gives
        // tab 0.
        const int step = qv::IsKeyDown(VK_SHIFT) ? Count() - 1 : 1;
        Choose((s_.selected + step) % Count());
        return 0;
      }
      return DefWindowProc(window_, message, wParam, lParam);
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<TabControl>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

void RegisterTabControl() {
  WNDCLASSEX info;
  info.lpfnWndProc = TabControlProc;
  info.lpszClassName = WC_TABCONTROL;
  RegisterClassEx(&info);
}

}  // namespace qv
