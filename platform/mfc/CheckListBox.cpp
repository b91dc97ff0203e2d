/*
 * Adds a check box to each item of an owner-drawn list box. m_checks holds one state per item (0
 * clear, 1 checked, 2 indeterminate), and WindowProc keeps it in step with the list's add, insert,
 * delete and reset messages. A click on an item's box, or the space key on the caret item, toggles
 * the check and sends CLBN_CHKCHANGE to the parent. DrawItem paints the fill, the box, the tick
 * and the text for each item.
 */
#include "platform/mfc/CheckListBox.h"

#include <algorithm>

#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kBoxSize = 13;
constexpr int kBoxMargin = 2;  // left of the box and between box and text

}  // namespace

BOOL CCheckListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Fixed-height owner drawing with stored strings is forced, because DrawItem reads each item's
  // text back with GetText.
  style = (style & ~LBS_OWNERDRAWVARIABLE) | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  return CListBox::Create(style, rect, parent, id);
}

int CCheckListBox::GetCheck(int index) const {
  // An index out of range answers -1, which Toggle takes as nothing to toggle.
  if (index < 0 || index >= static_cast<int>(m_checks.size())) return -1;
  return m_checks[static_cast<size_t>(index)];
}

void CCheckListBox::SetCheck(int index, int check) {
  // Bad indexes and states outside 0 to 2 are ignored without effect.
  if (index < 0 || index >= static_cast<int>(m_checks.size()) || check < 0 || check > 2) return;
  m_checks[static_cast<size_t>(index)] = check;
  InvalidateItem(index);
}

CRect CCheckListBox::CheckBoxRect(const RECT& item) {
  // The box is at most 13 pixels and at least 1, centred vertically. For example, a 16-pixel item
  // at top 0 gets y 1 to 14 and x from left+2 to left+15.
  const int size = std::min<int>(kBoxSize, std::max<int>(1, item.bottom - item.top));
  const int top = item.top + (item.bottom - item.top - size) / 2;
  return CRect(item.left + kBoxMargin, top, item.left + kBoxMargin + size, top + size);
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The list box handles the message first, so its result decides how m_checks changes.
  const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
      // A new item starts unchecked at the index the list answered. A negative error result leaves
      // m_checks alone.
      if (result >= 0 && result <= static_cast<LRESULT>(m_checks.size())) m_checks.insert(m_checks.begin() + result, 0);
      break;
    case LB_DELETESTRING:
      // The deleted index is wParam. The result is the count of remaining items, used here only to
      // detect LB_ERR.
      if (result != LB_ERR && wParam < m_checks.size()) m_checks.erase(m_checks.begin() + static_cast<ptrdiff_t>(wParam));
      break;
    case LB_RESETCONTENT: m_checks.clear(); break;
    // Once the caller sets a height, later font changes stop overriding it.
    case LB_SETITEMHEIGHT: m_heightSet = true; break;
    case WM_SETFONT:
      // Owner-drawn items keep the height measured at creation: follow the font here.
      if (!m_heightSet) {
        HDC dc = ::GetDC(m_hWnd);
        HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(wParam));
        TEXTMETRIC metrics{};
        ::GetTextMetrics(dc, &metrics);
        ::SelectObject(dc, previous);
        ::ReleaseDC(m_hWnd, dc);
        // This is sent to the base directly, so it does not set m_heightSet itself.
        CListBox::WindowProc(LB_SETITEMHEIGHT, 0, metrics.tmHeight);
      }
      break;
    default: break;
  }
  return result;
}

// A list subclassed with items already in it starts with every item unchecked.
void CCheckListBox::PreSubclassWindow() { m_checks.assign(static_cast<size_t>(std::max(0, GetCount())), 0); }

void CCheckListBox::OnLButtonDown(UINT, CPoint point) { ToggleWhenOnBox(point); }

void CCheckListBox::OnLButtonDblClk(UINT, CPoint point) { ToggleWhenOnBox(point); }

void CCheckListBox::ToggleWhenOnBox(CPoint point) {
  const HWND self = m_hWnd;
  Default();  // selects the item and tells the parent
  // Default's notification may destroy the list, so the saved handle is checked before going on.
  if (!::IsWindow(self)) return;
  BOOL outside = TRUE;
  const int index = static_cast<int>(ItemFromPoint(point, outside));
  CRect item;
  // A click below the last item, or on an item whose rectangle cannot be had, does nothing.
  if (outside || GetItemRect(index, &item) == LB_ERR) return;
  CRect box = CheckBoxRect(item);
  box.left = item.left;  // the margin left of the box counts as the box
  // Only a click on the box toggles the check. A click on the text only selects the item.
  if (::PtInRect(&box, point)) Toggle(index);
}

void CCheckListBox::OnKeyDown(UINT key, UINT, UINT) {
  if (key != VK_SPACE) {
    Default();
    return;
  }
  // Space toggles the caret item and is not passed to the list box.
  Toggle(static_cast<int>(SendMessage(LB_GETCARETINDEX)));
}

void CCheckListBox::Toggle(int index) {
  const int check = GetCheck(index);
  if (check < 0) return;
  // Clear and indeterminate both become checked, and checked becomes clear.
  SetCheck(index, check == 1 ? 0 : 1);
  ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE),
                reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::InvalidateItem(int index) {
  CRect item;
  // Only that item's rectangle is repainted, with erase.
  if (GetItemRect(index, &item) != LB_ERR) ::InvalidateRect(m_hWnd, &item, TRUE);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT item) {
  const HDC dc = item->hDC;
  const RECT whole = item->rcItem;
  const int index = static_cast<int>(item->itemID);
  // For an itemID out of range, such as focus on an empty list, only the focus rectangle is drawn.
  if (index < 0 || index >= GetCount()) {
    if (item->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &whole);
    return;
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const bool enabled = IsWindowEnabled() && !(item->itemState & ODS_DISABLED);
  ::FillRect(dc, &whole, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

  const CRect box = CheckBoxRect(whole);
  const int check = GetCheck(index);
  ::FillRect(dc, &box, ::GetSysColorBrush(check == 2 ? COLOR_BTNFACE : COLOR_WINDOW));
  ::FrameRect(dc, &box, ::GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  if (check != 0) {  // a tick, on a grey face for the indeterminate state
    const HGDIOBJ previous = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    // The tick is scaled in sixths of the box. For a 13-pixel box the unit is 2, so the stroke
    // runs (2,6), (5,9), (11,2) relative to the box.
    const int unit = box.Width() / 6;
    ::MoveToEx(dc, box.left + unit, box.top + 3 * unit, nullptr);
    ::LineTo(dc, box.left + 2 * unit + 1, box.top + 4 * unit + 1);
    ::LineTo(dc, box.right - unit, box.top + unit);
    ::SelectObject(dc, previous);
  }

  CString text;
  GetText(index, text);
  RECT textRect = whole;
  // The text starts kBoxMargin right of the box.
  textRect.left = box.right + kBoxMargin;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ::DrawText(dc, text, text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // Focus is drawn last, over the fill and the text.
  if (item->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &whole);
}
