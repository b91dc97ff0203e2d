/*
 * Implements a single-selection list box and its combo-box variant. ListBoxProc passes each
 * message to States().Dispatch with ListBox as the handler type, and ListBox wraps a window handle
 * together with its ListBoxState and answers in Handle. The state holds the items, the selected
 * index (-1 for none), the caret, the first row shown and one row height shared by all items.
 * Several steps send messages to the owner, such as WM_COMPAREITEM, WM_VKEYTOITEM, WM_DRAWITEM and
 * WM_MEASUREITEM, and SetFocus can also run other code. After those calls the code re-checks
 * IsWindow and Count, because the owner may destroy the window or change the list meanwhile.
 */
#include "platform/win32/ListBoxControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Collation.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::NotifyCommand;

namespace {

// Left margin in pixels for the text of rows that are not owner-drawn.
constexpr int kTextIndent = 2;

// In lists without strings, text stays empty and only data is used.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
};

// itemHeight stays at least 1: every assignment to it clamps to 1 or checks the range 1..255.
// VisibleRows and ItemFromPoint divide by it.
struct ListBoxState {
  std::vector<Item> items;
  int selection = -1;
  int caret = 0;  // the item the keys move from
  int top = 0;    // the first item shown
  int itemHeight = 1;
  bool heightSet = false;  // LB_SETITEMHEIGHT was sent: fonts no longer change it
  HFONT font = nullptr;
  bool focused = false;
  bool tracking = false;  // a click holds the capture until the button goes up
  HWND combo = nullptr;   // the combo box this list belongs to
  bool verticalBar = false;  // made with WS_VSCROLL
};

// A single function-local table holds the state of every list box window.
qv::detail::ControlStates<ListBoxState>& States() {
  static qv::detail::ControlStates<ListBoxState> states;
  return states;
}

// An empty prefix would match any text; Find rejects an empty search text before calling this.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && qv::EqualNoCase1252(text.substr(0, prefix.size()), prefix);
}

class ListBox {
 public:
  ListBox(HWND window, ListBoxState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)); }
  bool OwnerDrawn() const { return Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
  // Lists that are not owner-drawn always keep strings; owner-drawn lists keep them only with
  // LBS_HASSTRINGS.
  bool HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }
  int Count() const { return static_cast<int>(s_.items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  // Owner-drawn items, comparisons and measurements: a combo box's list speaks for its combo box.
  HWND Owner() const { return s_.combo ? GetParent(s_.combo) : GetParent(window_); }
  HWND Speaker() const { return s_.combo ? s_.combo : window_; }
  UINT ControlType() const { return s_.combo ? ODT_COMBOBOX : ODT_LISTBOX; }
  UINT ControlId() const { return static_cast<UINT>(GetDlgCtrlID(Speaker())); }
  // Takes tmHeight of the font as measured for this window, with a floor of 1.
  int FontHeight(HFONT font) const {
    return std::max(1, static_cast<int>(qv::detail::FontMetrics(window_, font).tmHeight));
  }
  int VisibleRows() const;
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  // The caret shows where the keys act: in a list with the focus, and in a combo box's
  // list while its combo box has the focus (the combo box takes the keys for it), so
  // an owner-drawn list shows its row focused as the keys or a click move it.
  bool ShowsCaret() const {
    const HWND focus = GetFocus();
    return s_.focused || (s_.combo && focus && (focus == s_.combo || IsChild(s_.combo, focus)));
  }

  Item ItemFrom(LPARAM lParam) const;
  int Compare(const Item& added, int index);
  LRESULT Insert(int index, LPARAM lParam);
  LRESULT Add(LPARAM lParam);
  LRESULT Delete(int index);
  int Find(int start, LPARAM lParam, bool exact) const;
  void ShowItem(int index);
  LRESULT Select(int index);
  void UserSelect(int index);
  LRESULT ItemFromPoint(POINT point) const;
  RECT ItemRect(int index) const;
  void KeyDownMessage(UINT key);
  void Character(unsigned char ch);
  void Press(LPARAM lParam);
  void Track(LPARAM lParam);
  void EndTracking();
  void DoubleClick(LPARAM lParam);
  void MeasureOwnerDrawnItems();
  // The scroll bar shows the rows in view; its codes move the first row shown.
  void ShowScrollState();
  void Scroll(WORD code);
  void Paint();

  HWND window_;
  ListBoxState& s_;
};

// Sets the range to 0..Count-1, the page to the number of whole rows and the position to top. For
// example, 10 items in 4 rows gives a range of 0..9 with page 4, so the bar shows because 10 > 4.
void ListBox::ShowScrollState() {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = std::max(0, Count() - 1);
  info.nPage = static_cast<UINT>(VisibleRows());
  info.nPos = s_.top;
  SetScrollInfo(window_, SB_VERT, &info, FALSE);
  // Without LBS_DISABLENOSCROLL the bar shows only while there is something to scroll.
  if (s_.verticalBar && !(Style() & LBS_DISABLENOSCROLL)) ShowScrollBar(window_, SB_VERT, Count() > VisibleRows());
}

// When ScrolledPosition gives no value, or gives the current top, nothing changes and nothing
// repaints.
void ListBox::Scroll(WORD code) {
  const std::optional<int> top = qv::ScrolledPosition(window_, SB_VERT, code, s_.top);
  if (!top || *top == s_.top) return;
  s_.top = *top;
  Redraw();
}

// Counts only whole rows, with a minimum of 1. For example, a client area 50 high with rows 16
// high gives 3 rows.
int ListBox::VisibleRows() const {
  RECT client;
  GetClientRect(window_, &client);
  return std::max<int>(1, client.bottom / s_.itemHeight);
}

// Without strings, lParam itself is the item data. With strings, the text is copied, and a null
// pointer gives an empty text.
Item ListBox::ItemFrom(LPARAM lParam) const {
  Item item;
  if (!HasStrings())
    item.data = static_cast<ULONG_PTR>(lParam);
  else if (const auto* text = reinterpret_cast<LPCSTR>(lParam))
    item.text = text;
  return item;
}

// A negative result means the added item sorts before the one at index. In the WM_COMPAREITEM
// form, itemID1 is -1 because the new item has no index yet.
int ListBox::Compare(const Item& added, int index) {
  if (HasStrings()) return qv::CompareGerman1252(added.text, s_.items[static_cast<size_t>(index)].text);
  COMPAREITEMSTRUCT compare;
  compare.CtlType = ControlType();
  compare.CtlID = ControlId();
  compare.hwndItem = Speaker();
  compare.itemID1 = static_cast<UINT>(-1);
  compare.itemData1 = added.data;
  compare.itemID2 = static_cast<UINT>(index);
  compare.itemData2 = s_.items[static_cast<size_t>(index)].data;
  return static_cast<int>(SendMessage(Owner(), WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare)));
}

// An index of -1 appends, and an index equal to Count is also allowed. A selection at or after the
// insertion point moves down one place so it keeps naming the same item; the caret moves only when
// it lies strictly after the point.
LRESULT ListBox::Insert(int index, LPARAM lParam) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return LB_ERR;
  s_.items.insert(s_.items.begin() + index, ItemFrom(lParam));
  if (s_.selection >= index) ++s_.selection;
  if (s_.caret > index) ++s_.caret;
  Redraw();
  return index;
}

// Uses a binary search for the first position whose item sorts after the new one. For example,
// adding "b" to a, b, b, c: middle 2 compares equal so low becomes 3; middle 3 ("c") is greater so
// high becomes 3; the insert goes at 3. Each comparison can reach the owner, so the window and the
// count are re-checked after every one, and the final position is clamped again.
LRESULT ListBox::Add(LPARAM lParam) {
  if (!(Style() & LBS_SORT)) return Insert(-1, lParam);
  const Item added = ItemFrom(lParam);
  // After the items that compare equal, so equal texts keep the order they came in.
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = (low + high) / 2;
    const int order = Compare(added, middle);
    if (!IsWindow(window_)) return LB_ERR;
    high = std::min(high, Count());  // the owner may have changed the list meanwhile
    if (order >= 0)
      low = middle + 1;
    else
      high = middle;
  }
  return Insert(std::min(low, Count()), lParam);
}

// Returns the number of items left. Deleting the selected item clears the selection, and later
// selections move up one. The caret and top are clamped to the new last item, both ending at 0 on
// an empty list.
LRESULT ListBox::Delete(int index) {
  if (!Valid(index)) return LB_ERR;
  s_.items.erase(s_.items.begin() + index);
  if (s_.selection == index) s_.selection = -1;
  if (s_.selection > index) --s_.selection;
  if (s_.caret >= Count()) s_.caret = std::max(0, Count() - 1);
  s_.top = std::min(s_.top, std::max(0, Count() - 1));
  Redraw();
  return Count();
}

// A start outside -1..Count-1 is treated as -1. The search begins at start+1 and wraps, so it
// checks each item exactly once and ends on start itself; for example, count 5 with start 3 visits
// 4, 0, 1, 2, 3. An empty list never enters the loop, so no modulo by zero happens. Lists without
// strings compare lParam with each item's data.
int ListBox::Find(int start, LPARAM lParam, bool exact) const {
  const int count = Count();
  if (start < -1 || start >= count) start = -1;
  const auto* wanted = reinterpret_cast<LPCSTR>(lParam);
  if (HasStrings() && !exact && (!wanted || !*wanted)) return LB_ERR;
  for (int step = 1; step <= count; ++step) {
    const int index = (start + step) % count;
    const Item& item = s_.items[static_cast<size_t>(index)];
    if (!HasStrings()) {
      if (item.data == static_cast<ULONG_PTR>(lParam)) return index;
    } else if (exact ? qv::EqualNoCase1252(item.text, wanted ? wanted : "") : StartsWithNoCase(item.text, wanted)) {
      return index;
    }
  }
  return LB_ERR;
}

// Scrolls as little as needed to bring the item into view, then pulls top back so the last page is
// full. For example, with 10 items, 4 rows and index 9, top becomes 6. With fewer items than rows,
// top stays 0.
void ListBox::ShowItem(int index) {
  const int rows = VisibleRows();
  if (index < s_.top) s_.top = index;
  if (index >= s_.top + rows) s_.top = index - rows + 1;
  s_.top = std::min(s_.top, std::max(0, Count() - rows));  // no empty rows while items lie above
}

// An invalid index, such as the -1 of LB_SETCURSEL, clears the selection and returns LB_ERR, and
// leaves the caret and top unchanged.
LRESULT ListBox::Select(int index) {
  const bool valid = Valid(index);
  s_.selection = valid ? index : -1;
  if (valid) {
    s_.caret = index;
    ShowItem(index);
  }
  Redraw();
  return valid ? index : LB_ERR;
}

// Sends LBN_SELCHANGE only if the selection actually moved and the style has LBS_NOTIFY.
void ListBox::UserSelect(int index) {
  if (!Valid(index)) return;
  const bool changed = index != s_.selection;
  Select(index);
  if (changed && (Style() & LBS_NOTIFY)) NotifyCommand(window_, LBN_SELCHANGE);
}

// The low word holds the row under the point, clamped to the items; the high word is 1 when the
// point lies outside the client area or below the last item. Negative y is handled apart because
// integer division truncates toward zero: -5/16 would give row 0 instead of the row above.
// Example: rows 16 high, top 2, y 40 gives row 2, so item 4.
LRESULT ListBox::ItemFromPoint(POINT point) const {
  RECT client;
  GetClientRect(window_, &client);
  if (Count() == 0) return MAKELRESULT(0, 1);
  const int row = point.y < 0 ? -1 : point.y / s_.itemHeight;
  const int index = std::clamp(s_.top + row, 0, Count() - 1);
  const bool inside = PtInRect(&client, point) && s_.top + row < Count();
  return MAKELRESULT(static_cast<WORD>(index), inside ? 0 : 1);
}

// Items above top get negative tops, and items below the view get rectangles below the client
// area.
RECT ListBox::ItemRect(int index) const {
  RECT client;
  GetClientRect(window_, &client);
  const int top = (index - s_.top) * s_.itemHeight;
  return {0, top, client.right, top + s_.itemHeight};
}

// WM_VKEYTOITEM carries the key in the low word and the caret in the high word. An answer of -2
// ends handling, and an answer of 0 or more becomes the starting item. With no selection, the
// arrow keys select the caret item itself instead of moving. Page keys move by one row less than a
// page, so one row stays in view; for example, caret 5 with 4 rows and Page Down gives 8.
void ListBox::KeyDownMessage(UINT key) {
  int from = s_.caret;
  if (Style() & LBS_WANTKEYBOARDINPUT) {
    const WPARAM keyAndCaret = MAKEWPARAM(static_cast<WORD>(key), static_cast<WORD>(from));
    const LRESULT answer = SendMessage(Owner(), WM_VKEYTOITEM, keyAndCaret, reinterpret_cast<LPARAM>(window_));
    if (!IsWindow(window_) || answer == -2) return;
    if (answer >= 0) from = static_cast<int>(answer);
  }
  if (Count() == 0) return;
  const bool none = s_.selection < 0;
  int target;
  switch (key) {
    case VK_UP:
    case VK_LEFT: target = none ? from : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = none ? from : from + 1; break;
    case VK_PRIOR: target = from - (VisibleRows() - 1); break;
    case VK_NEXT: target = from + (VisibleRows() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return;
  }
  UserSelect(std::clamp(target, 0, Count() - 1));
}

// Searches from just after the selection, so pressing the same letter again steps through the
// items that begin with it.
void ListBox::Character(unsigned char ch) {
  if (ch < 0x20 || !HasStrings()) return;
  const char wanted[] = {static_cast<char>(ch), '\0'};
  const int found = Find(s_.selection < 0 ? -1 : s_.selection, reinterpret_cast<LPARAM>(wanted), false);
  if (found != LB_ERR) UserSelect(found);
}

// A press on an item selects it and takes the capture: the selection follows the
// mouse while the button is down, and LBN_SELCHANGE comes once when it goes up.
void ListBox::Press(LPARAM lParam) {
  // SetFocus can run other windows' focus handlers, so the window is checked again before it is
  // used.
  SetFocus(window_);
  if (!IsWindow(window_)) return;
  const LRESULT hit = ItemFromPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  // A click below the last item leaves the selection and the capture alone.
  if (HIWORD(hit)) return;
  Select(LOWORD(hit));
  s_.tracking = true;
  SetCapture(window_);
}

// The index is clamped and not checked for being inside. Dragging above the view therefore selects
// the row before top, and dragging below selects rows past the view; Select then scrolls each one
// into view.
void ListBox::Track(LPARAM lParam) {
  if (!s_.tracking || Count() == 0) return;
  const int index = LOWORD(ItemFromPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
  if (index != s_.selection) Select(index);
}

// The button went up, or the capture was taken away: either way the selection
// the mouse left is reported.
void ListBox::EndTracking() {
  // The flag is cleared before ReleaseCapture. The WM_CAPTURECHANGED that follows re-enters this
  // method and must find nothing left to do.
  if (!s_.tracking) return;
  s_.tracking = false;
  if (GetCapture() == window_) ReleaseCapture();
  // Notifies even when the drag ended on the item it started on, but only while items remain.
  if (IsWindow(window_) && (Style() & LBS_NOTIFY) && Count() > 0) NotifyCommand(window_, LBN_SELCHANGE);
}

void ListBox::DoubleClick(LPARAM lParam) {
  SetFocus(window_);
  if (!IsWindow(window_)) return;
  const LRESULT hit = ItemFromPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (HIWORD(hit)) return;
  UserSelect(LOWORD(hit));
  if (IsWindow(window_) && (Style() & LBS_NOTIFY)) NotifyCommand(window_, LBN_DBLCLK);
}

// The owner receives the current row height as a starting value, and its answer is clamped to at
// least 1. It is asked only once, so every row shares that one height.
void ListBox::MeasureOwnerDrawnItems() {
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ControlType();
  measure.CtlID = ControlId();
  measure.itemHeight = static_cast<UINT>(s_.itemHeight);
  SendMessage(Owner(), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  s_.itemHeight = std::max(1, static_cast<int>(measure.itemHeight));
}

void ListBox::Paint() {
  PAINTSTRUCT paint;
  // The scroll bar is updated before BeginPaint so the range and visibility reflect the current
  // count.
  ShowScrollState();
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  const HBRUSH brush = qv::detail::ColoursFromParent(window_, dc, WM_CTLCOLORLISTBOX);
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, brush);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF textColour = GetTextColor(dc);
  const bool caretShown = ShowsCaret();
  // The rows an owner adds while it draws are painted next time; items are read by index,
  // as drawing may grow the list under us.
  const int count = Count();
  // The loop stops at the first row that starts below the client area. It also re-checks the live
  // count and the window on every row, because each WM_DRAWITEM lets the owner shrink the list or
  // destroy the window.
  for (int index = s_.top; index < count && index < Count() && IsWindow(window_); ++index) {
    const RECT rect = ItemRect(index);
    if (rect.top >= client.bottom) break;
    const bool selected = index == s_.selection;
    if (OwnerDrawn()) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ControlType();
      draw.CtlID = ControlId();
      draw.itemID = static_cast<UINT>(index);
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = (selected ? ODS_SELECTED : 0) | (caretShown && index == s_.caret ? ODS_FOCUS : 0) |
                       (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
      draw.hwndItem = Speaker();
      draw.hDC = dc;
      draw.rcItem = rect;
      draw.itemData = s_.items[static_cast<size_t>(index)].data;
      SendMessage(Owner(), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
      continue;
    }
    const Item& item = s_.items[static_cast<size_t>(index)];
    if (selected) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    // The text colour from the parent's colour answer is reapplied to each unselected row after
    // any highlighted row.
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
    TextOut(dc, rect.left + kTextIndent, rect.top, item.text.c_str(), static_cast<int>(item.text.size()));
  }
  EndPaint(window_, &paint);
}

LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Read as a signed value so that an index of -1 in wParam arrives as -1.
  const int index = qv::detail::SignedParam(wParam);
  switch (message) {
    case WM_NCCREATE:
      // A WC_COMBOLBOX window receives its combo box as the creation parameter; the routing
      // helpers depend on it.
      if (qv::detail::HasClass(window_, WC_COMBOLBOX))
        s_.combo = static_cast<HWND>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
      return DefWindowProc(window_, message, wParam, lParam);
    case WM_CREATE:
      s_.verticalBar = Style() & WS_VSCROLL;
      s_.itemHeight = FontHeight(nullptr);
      // Row height starts from the default font, and owner-drawn stand-alone lists then ask their
      // owner for it.
      if (OwnerDrawn() && !s_.combo) MeasureOwnerDrawnItems();  // a combo box measures for its list
      return 0;
    case LB_ADDSTRING: return Add(lParam);
    case LB_INSERTSTRING: return Insert(index, lParam);
    case LB_DELETESTRING: return Delete(index);
    case LB_RESETCONTENT:
      s_.items.clear();
      s_.selection = -1;
      s_.caret = s_.top = 0;
      Redraw();
      return LB_OKAY;
    case LB_GETCOUNT: return Count();
    case LB_GETCURSEL: return s_.selection;
    case LB_SETCURSEL: return Select(index);
    // Returns 1 for the selected item, 0 for any other valid index, and LB_ERR otherwise.
    case LB_GETSEL: return Valid(index) ? LRESULT{index == s_.selection} : LB_ERR;
    case LB_SETSEL: return LB_ERR;  // multiple selection is not built
    case LB_GETCARETINDEX: return s_.caret;
    case LB_GETTEXT: {
      if (!Valid(index)) return LB_ERR;
      const Item& item = s_.items[static_cast<size_t>(index)];
      if (!HasStrings()) {
        // Without strings, the caller's buffer receives the raw bytes of the item data, and the
        // size of that data is returned.
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      // No size travels with LB_GETTEXT: the caller sized the buffer by LB_GETTEXTLEN.
      return qv::detail::CopyText(item.text, reinterpret_cast<LPSTR>(lParam), item.text.size() + 1);
    }
    case LB_GETTEXTLEN:
      if (!Valid(index)) return LB_ERR;
      return HasStrings() ? static_cast<LRESULT>(s_.items[static_cast<size_t>(index)].text.size())
                          : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETITEMDATA: return Valid(index) ? static_cast<LRESULT>(s_.items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      s_.items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    case LB_FINDSTRING: return Find(index, lParam, false);
    case LB_FINDSTRINGEXACT: return Find(index, lParam, true);
    case LB_SELECTSTRING: {
      const int found = Find(index, lParam, false);
      return found == LB_ERR ? LB_ERR : Select(found);
    }
    case LB_SETITEMHEIGHT: {
      // Only the low word counts, and heights outside 1..255 are refused. Once a height is set,
      // later fonts no longer change it.
      const int height = LOWORD(lParam);
      if (height < 1 || height > 255) return LB_ERR;
      s_.itemHeight = height;
      s_.heightSet = true;
      Redraw();
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: return s_.itemHeight;
    case LB_GETTOPINDEX: return s_.top;
    // Any valid index is accepted as top, even one that leaves empty rows below the last item.
    case LB_SETTOPINDEX:
      if (!Valid(index)) return LB_ERR;
      s_.top = index;
      Redraw();
      return LB_OKAY;
    case LB_GETITEMRECT:
      if (!Valid(index) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
      return LB_OKAY;
    case LB_ITEMFROMPOINT: return ItemFromPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      // Owner-drawn lists keep the height their owner measured; a non-zero low word of lParam asks
      // for a repaint.
      if (!s_.heightSet && !OwnerDrawn()) s_.itemHeight = FontHeight(s_.font);
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    // Asks a dialog to pass on arrow keys and characters instead of using them for navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      s_.focused = true;
      Redraw();
      NotifyCommand(window_, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s_.focused = false;
      Redraw();
      NotifyCommand(window_, LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: KeyDownMessage(static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: Character(static_cast<unsigned char>(wParam)); return 0;
    case WM_VSCROLL: Scroll(LOWORD(wParam)); return 0;
    case WM_LBUTTONDOWN: Press(lParam); return 0;
    case WM_MOUSEMOVE: Track(lParam); return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      EndTracking();
      return 0;
    case WM_LBUTTONDBLCLK: DoubleClick(lParam); return 0;
    case WM_ENABLE: Redraw(); return 0;
    // Returning 1 skips the default erase, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

}  // namespace

namespace qv {

void RegisterListBoxControl() {
  WNDCLASSEX info;
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK reach DoubleClick.
  info.style = CS_DBLCLKS;
  info.lpfnWndProc = detail::ListBoxProc;
  info.lpszClassName = WC_LISTBOX;
  RegisterClassEx(&info);
}

namespace detail {

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<ListBox>(window, message, wParam, lParam);
}

}  // namespace detail

}  // namespace qv
