/*
 * A tree control drawn by hand: items live in owned Item nodes under root_, are named outward by
 * HTREEITEM handles and found again by searching, and every row query flattens the expanded part
 * anew. The window procedure turns keys and clicks into Select, which notifies the parent before
 * and after a change; top_ is the first row shown, selected_ the caret. SECListTip shows a tooltip
 * for a row whose text does not fit the client width.
 */
#include "platform/kit/TreeCtrl.h"

#include <algorithm>
#include <utility>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Paint.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNAMIC(SECTreeCtrl, CWnd)

// The list tip.

SECListTip::~SECListTip() {
  if (tip_ && ::IsWindow(tip_)) ::DestroyWindow(tip_);
}

void SECListTip::ShowFor(int row) {
  if (row == row_) return;
  // The old row's tool goes first, so a row that fits ends with no tip.
  Hide();
  const HTREEITEM item = tree_.GetItemAt(row);
  if (!item) return;
  const CString text = tree_.GetItemText(item);
  HDC dc = ::GetDC(tree_.m_hWnd);
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(tree_.SendMessage(WM_GETFONT)));
  SIZE extent{};
  ::GetTextExtentPoint32(dc, text, text.GetLength(), &extent);
  ::SelectObject(dc, previous);
  ::ReleaseDC(tree_.m_hWnd, dc);
  RECT client;
  tree_.GetClientRect(&client);
  HTREEITEM parent = tree_.GetParentItem(item);
  int level = 0;
  for (; parent; parent = tree_.GetParentItem(parent)) ++level;
  // The text starts one indent past the item's level; at level 2 it fits when 3 * kIndent plus its
  // width reaches no further than the client's right edge.
  if ((level + 1) * SECTreeCtrl::kIndent + extent.cx <= client.right) return;  // it fits
  // Made on first need, with the tree as its owner window.
  if (!tip_) tip_ = ::CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, tree_.m_hWnd, nullptr, nullptr, nullptr);
  TOOLINFO tool;
  // With TTF_IDISHWND the tool is the whole tree window, so one tool at a time serves every row,
  // and Hide removes it by the same id.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = tree_.m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(tree_.m_hWnd);
  tool.lpszText = const_cast<LPSTR>(text.GetString());
  ::SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  // Only a row that got a tip is remembered; others leave row_ at -1.
  row_ = row;
}

void SECListTip::Hide() {
  // Without a tip shown nothing is removed; row_ is reset either way.
  if (tip_ && row_ >= 0) {
    TOOLINFO tool;
    tool.hwnd = tree_.m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(tree_.m_hWnd);
    ::SendMessage(tip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  }
  row_ = -1;
}

// The tree.

SECTreeCtrl::SECTreeCtrl() : listTip_(std::make_unique<SECListTip>(*this)) {}

SECTreeCtrl::~SECTreeCtrl() {
  // The tip refers to this tree, so it goes before the tree's window.
  listTip_.reset();
  if (m_hWnd) DestroyWindow();
}

BOOL SECTreeCtrl::Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, void*) {
  // CS_DBLCLKS lets double clicks arrive as WM_LBUTTONDBLCLK, which toggles an item.
  LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, ::GetSysColorBrush(COLOR_WINDOW));
  return CreateEx(exStyle, windowClass, "", style | WS_CHILD, rect, parent, id);
}

SECTreeCtrl::Item* SECTreeCtrl::Find(HTREEITEM item) const {
  if (!item || item == TVI_ROOT) return nullptr;
  // Only handles of items still in the tree are used.
  std::vector<const Item*> pending{&root_};
  while (!pending.empty()) {
    const Item* next = pending.back();
    pending.pop_back();
    for (const auto& child : next->children) {
      if (Handle(child.get()) == item) return child.get();
      pending.push_back(child.get());
    }
  }
  return nullptr;
}

HTREEITEM SECTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  // A null parent or TVI_ROOT inserts at top level; an unknown parent inserts nothing and answers
  // null.
  Item* owner = parent == TVI_ROOT || !parent ? &root_ : Find(parent);
  if (!owner) return nullptr;
  auto item = std::make_unique<Item>();
  item->text = text ? text : "";
  item->parent = owner;
  const HTREEITEM handle = Handle(item.get());
  auto position = owner->children.end();
  // TVI_LAST, null, or a handle that names no child of this parent appends; otherwise the item
  // goes just after the named sibling.
  if (after != TVI_LAST && after)
    position = std::find_if(owner->children.begin(), owner->children.end(),
                            [&](const auto& child) { return Handle(child.get()) == after; });
  if (position != owner->children.end()) ++position;
  owner->children.insert(position, std::move(item));
  if (m_hWnd) Invalidate();
  return handle;
}

BOOL SECTreeCtrl::DeleteAllItems() {
  // The tip's row would name a deleted item, so it goes first; selection and scroll start over.
  if (listTip_) listTip_->Hide();
  root_.children.clear();
  selected_ = nullptr;
  top_ = 0;
  if (m_hWnd) Invalidate();
  return TRUE;
}

CString SECTreeCtrl::GetItemText(HTREEITEM item) const {
  const Item* found = Find(item);
  return found ? found->text : CString();
}

DWORD_PTR SECTreeCtrl::GetItemData(HTREEITEM item) const {
  const Item* found = Find(item);
  return found ? found->data : 0;
}

BOOL SECTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  Item* found = Find(item);
  if (!found) return FALSE;
  found->data = data;
  return TRUE;
}

HTREEITEM SECTreeCtrl::GetChildItem(HTREEITEM item) const {
  const Item* found = item == TVI_ROOT || !item ? &root_ : Find(item);
  return found && !found->children.empty() ? Handle(found->children.front().get()) : nullptr;
}

HTREEITEM SECTreeCtrl::GetParentItem(HTREEITEM item) const {
  const Item* found = Find(item);
  return found && found->parent != &root_ ? Handle(found->parent) : nullptr;
}

BOOL SECTreeCtrl::Expand(HTREEITEM item, UINT code) {
  Item* found = Find(item);
  if (!found) return FALSE;
  // TVE_TOGGLE flips, TVE_EXPAND opens, any other code closes.
  found->expanded = code == TVE_TOGGLE ? !found->expanded : code == TVE_EXPAND;
  if (m_hWnd) Invalidate();
  return TRUE;
}

BOOL SECTreeCtrl::IsExpanded(HTREEITEM item) const {
  const Item* found = Find(item);
  return found && found->expanded;
}

// Pre-order over the open part: an item, then its children only when it is expanded.
void SECTreeCtrl::CollectRows(const Item& from, std::vector<Item*>& rows) const {
  for (const auto& child : from.children) {
    rows.push_back(child.get());
    if (child->expanded) CollectRows(*child, rows);
  }
}

// Rebuilt on every call; row numbers hold only until the tree changes or an item opens or closes.
std::vector<SECTreeCtrl::Item*> SECTreeCtrl::Rows() const {
  std::vector<Item*> rows;
  CollectRows(root_, rows);
  return rows;
}

int SECTreeCtrl::Level(const Item& item) const {
  int level = 0;
  for (const Item* parent = item.parent; parent && parent != &root_; parent = parent->parent) ++level;
  return level;
}

int SECTreeCtrl::GetRowCount() const { return static_cast<int>(Rows().size()); }

HTREEITEM SECTreeCtrl::GetItemAt(int row) const {
  const std::vector<Item*> rows = Rows();
  return row >= 0 && row < static_cast<int>(rows.size()) ? Handle(rows[static_cast<size_t>(row)]) : nullptr;
}

int SECTreeCtrl::GetRowOf(HTREEITEM item) const {
  const std::vector<Item*> rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (Handle(rows[i]) == item) return static_cast<int>(i);
  return -1;
}

int SECTreeCtrl::GetRowHeight() const {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
  TEXTMETRIC metrics{};
  ::GetTextMetrics(dc, &metrics);
  ::SelectObject(dc, previous);
  ::ReleaseDC(m_hWnd, dc);
  // At least 1, so the divisions by it cannot divide by zero.
  return std::max(1, static_cast<int>(metrics.tmHeight));
}

int SECTreeCtrl::GetVisibleRowCount() const {
  RECT client;
  GetClientRect(&client);
  return std::max(1, static_cast<int>(client.bottom / GetRowHeight()));
}

int SECTreeCtrl::RowFromPoint(CPoint point) const {
  // E.g. row height 16, top_ 5 and y 40 give row 7; the row may lie past the last item, which
  // GetItemAt answers with null.
  return point.y < 0 ? -1 : top_ + static_cast<int>(point.y / GetRowHeight());
}

HTREEITEM SECTreeCtrl::HitTest(CPoint point) const { return GetItemAt(RowFromPoint(point)); }

HTREEITEM SECTreeCtrl::GetPageItem(bool down) const {
  const int count = GetRowCount();
  if (count == 0) return nullptr;
  const int page = GetVisibleRowCount();
  const int caret = GetRowOf(selected_);
  // With no caret the page keys go to the first row; otherwise one page on, clamped: 30 rows, 10
  // shown, caret 25 and down give row 29.
  const int row = caret < 0 ? 0 : std::clamp(caret + (down ? page : -page), 0, count - 1);
  return GetItemAt(row);
}

void SECTreeCtrl::EnsureVisible(int row) {
  if (row < 0) return;
  const int page = GetVisibleRowCount();
  // Scrolls only as far as needed: with 10 rows shown and top_ 0, row 12 makes top_ 3.
  if (row < top_) top_ = row;
  else if (row >= top_ + page) top_ = row - page + 1;
  Invalidate();
}

LRESULT SECTreeCtrl::Notify(UINT code, HTREEITEM oldItem, HTREEITEM newItem, UINT action) {
  NMTREEVIEW notice;
  notice.hdr.hwndFrom = m_hWnd;
  notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  notice.hdr.code = code;
  notice.action = action;
  notice.itemOld.hItem = oldItem;
  notice.itemOld.lParam = static_cast<LPARAM>(GetItemData(oldItem));
  notice.itemNew.hItem = newItem;
  notice.itemNew.lParam = static_cast<LPARAM>(GetItemData(newItem));
  // The parent's answer is returned; for TVN_SELCHANGING a nonzero one refuses the change.
  return ::SendMessage(::GetParent(m_hWnd), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

BOOL SECTreeCtrl::Select(HTREEITEM item, UINT code) {
  // Only caret selection is kept; any other code is refused.
  if (code != TVGN_CARET) return FALSE;
  if (item && !Find(item)) return FALSE;
  if (item == selected_) return TRUE;
  const HWND self = m_hWnd;
  const HTREEITEM previous = selected_;
  // The cause set by OnKey or a click applies to this selection only; later calls from code report
  // TVC_UNKNOWN.
  const UINT action = std::exchange(action_, TVC_UNKNOWN);
  if (Notify(TVN_SELCHANGING, previous, item, action) != 0) return FALSE;
  // The parent's handler may destroy the window or delete the item, so both are checked again
  // before going on.
  if (!::IsWindow(self) || (item && !Find(item))) return FALSE;
  selected_ = item;
  // Its ancestors open so the new caret has a row to scroll to.
  if (Item* found = Find(item))
    for (Item* parent = found->parent; parent && parent != &root_; parent = parent->parent) parent->expanded = true;
  EnsureVisible(GetRowOf(item));
  Notify(TVN_SELCHANGED, previous, item, action);
  return TRUE;
}

bool SECTreeCtrl::OnKey(UINT key) {
  const int count = GetRowCount();
  if (count == 0) return false;
  // -1 with no caret: up and down then both land on the first row.
  const int caret = GetRowOf(selected_);
  HTREEITEM target = nullptr;
  switch (key) {
    case VK_UP: target = GetItemAt(std::max(0, caret - 1)); break;
    case VK_DOWN: target = GetItemAt(std::min(count - 1, caret + 1)); break;
    case VK_HOME: target = GetItemAt(0); break;
    case VK_END: target = GetItemAt(count - 1); break;
    case VK_PRIOR: target = GetPageItem(false); break;
    case VK_NEXT: target = GetPageItem(true); break;
    // Left closes an open item first and moves to its parent only when already closed; right
    // mirrors it, opening before moving to the first child.
    case VK_LEFT:
      if (IsExpanded(selected_)) {
        Expand(selected_, TVE_COLLAPSE);
        return true;
      }
      target = GetParentItem(selected_);
      break;
    case VK_RIGHT:
      if (ItemHasChildren(selected_) && !IsExpanded(selected_)) {
        Expand(selected_, TVE_EXPAND);
        return true;
      }
      target = GetChildItem(selected_);
      break;
    default: return false;
  }
  // A handled key with nowhere to go, such as left at top level, is still consumed.
  if (target) {
    action_ = TVC_BYKEYBOARD;
    Select(target, TVGN_CARET);
  }
  return true;
}

void SECTreeCtrl::Paint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(&client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
  const std::vector<Item*> rows = Rows();
  const int height = GetRowHeight();
  ::SetBkMode(dc, TRANSPARENT);
  for (int row = top_, y = 0; row < static_cast<int>(rows.size()) && y < client.bottom; ++row, y += height) {
    const Item& item = *rows[static_cast<size_t>(row)];
    const int indent = Level(item) * kIndent;
    if (!item.children.empty()) {
      const char* mark = item.expanded ? "-" : "+";
      ::TextOut(dc, indent + 4, y, mark, 1);
    }
    RECT text{indent + kIndent, y, client.right, y + height};
    const bool selected = Handle(&item) == selected_;
    if (selected) ::FillRect(dc, &text, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::DrawText(dc, item.text, item.text.GetLength(), &text, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
  }
  ::SelectObject(dc, previous);
  ::EndPaint(m_hWnd, &paint);
}

LRESULT SECTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Signed shorts keep coordinates above or left of the window negative; a negative y hits no row.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_GETDLGCODE:
      // Keeps the arrow keys from the dialog so they reach OnKey.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (OnKey(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_LBUTTONDOWN:
      if (HTREEITEM item = HitTest(point)) {
        ::SetFocus(m_hWnd);
        action_ = TVC_BYMOUSE;
        Select(item, TVGN_CARET);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (HTREEITEM item = HitTest(point)) Expand(item, TVE_TOGGLE);
      return 0;
    case WM_RBUTTONDOWN:
      ::SetFocus(m_hWnd);
      return 0;
    case WM_MOUSEMOVE:
      if (listTip_) listTip_->ShowFor(RowFromPoint(point));
      break;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Invalidate();
      return 0;
    case WM_GETFONT:
      // The stored font is what the row height, the painting and the tip measure with.
      return reinterpret_cast<LRESULT>(font_);
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
