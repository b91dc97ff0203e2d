/*
 * Implements a header control and a report-style list view as window classes. HeaderProc and
 * ListViewProc pass each message to ControlStates::Dispatch with the Header or ListView class,
 * whose Handle works on the window together with its state record. The list creates a header child
 * in WM_CREATE and keeps its columns only there, reading widths, texts and alignment back with HDM
 * messages; rows hold per-sub-item texts and images, item data and state bits. State changes go
 * through ChangeState, which asks the parent before and tells it after. Since the parent may
 * delete rows or destroy the window in any notification, the code checks Alive and Valid again
 * after each one.
 */
#include "platform/comctl/ListViewControl.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"

using qv::detail::NotifyParent;
using qv::detail::SignedParam;

namespace {

// Space left on each side of a header's or cell's text, and between the sort mark and the column's
// right edge.
constexpr int kTextIndent = 4;
// Width reserved at the left of column 0 for the check box when LVS_EX_CHECKBOXES is set.
constexpr int kCheckBoxWidth = 16;
constexpr int kSortMarkWidth = 8;
// State image 2 marks a checked row and 1 an unchecked one, both within LVIS_STATEIMAGEMASK; a row
// tests as checked when all of kChecked's bits are set.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

// Never below 1, so the row and header heights derived from it stay positive and VisibleRows never
// divides by zero.
int FontHeight(HWND window, HFONT font) {
  return std::max(1, static_cast<int>(qv::detail::FontMetrics(window, font).tmHeight));
}

// Only the justification bits count; any other value, including HDF_LEFT, draws left-aligned.
UINT AlignmentOf(int format) {
  switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

// ---- Header: the columns' widths, texts, formats (alignment, sort mark) and data.

struct HeaderColumn {
  int width = 0;
  std::string text;
  // Holds HDF_ flags: justification for the column's text and cells, and the sort-mark bits for
  // the header.
  int format = HDF_LEFT;
  LPARAM data = 0;
};

struct HeaderState {
  std::vector<HeaderColumn> columns;
  HFONT font = nullptr;
};

// One table for all header windows, created on first use.
qv::detail::ControlStates<HeaderState>& HeaderStates() {
  static qv::detail::ControlStates<HeaderState> states;
  return states;
}

// Built around one header window and its state to handle a message; all lasting data lives in
// HeaderState.
class Header {
 public:
  Header(HWND window, HeaderState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  int Count() const { return static_cast<int>(s_.columns.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  RECT ColumnRect(int index) const;
  LRESULT Insert(int index, const HDITEM* item);
  LRESULT Get(int index, HDITEM* item) const;
  LRESULT Set(int index, const HDITEM* item);
  void Click(POINT point);
  void DrawSortMark(HDC dc, const RECT& rect, bool up) const;
  void Paint();

  HWND window_;
  HeaderState& s_;
};

// Columns lie side by side from x = 0 and fill the client height; with widths 50 and 80, column 1
// spans 50 to 130. The index must be valid.
RECT Header::ColumnRect(int index) const {
  RECT client;
  GetClientRect(window_, &client);
  int left = 0;
  for (int i = 0; i < index; ++i) left += s_.columns[static_cast<size_t>(i)].width;
  return {left, 0, left + s_.columns[static_cast<size_t>(index)].width, client.bottom};
}

LRESULT Header::Insert(int index, const HDITEM* item) {
  if (!item || index < 0) return -1;
  // An index past the end appends: with 3 columns, inserting at 10 gives index 3, which is
  // returned. The empty column is then filled by Set, which also redraws.
  index = std::min(index, Count());
  s_.columns.insert(s_.columns.begin() + index, HeaderColumn{});
  Set(index, item);
  return index;
}

LRESULT Header::Get(int index, HDITEM* item) const {
  // Copies only the fields the mask asks for, and the text only when a buffer with a positive size
  // is given; FALSE for a column the header lacks.
  if (!Valid(index) || !item) return FALSE;
  const HeaderColumn& column = s_.columns[static_cast<size_t>(index)];
  if (item->mask & HDI_WIDTH) item->cxy = column.width;
  if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0)
    qv::detail::CopyText(column.text, item->pszText, static_cast<size_t>(item->cchTextMax));
  if (item->mask & HDI_FORMAT) item->fmt = column.format;
  if (item->mask & HDI_LPARAM) item->lParam = column.data;
  return TRUE;
}

LRESULT Header::Set(int index, const HDITEM* item) {
  if (!Valid(index) || !item) return FALSE;
  HeaderColumn& column = s_.columns[static_cast<size_t>(index)];
  // A negative width is stored as 0, and a null text as an empty one.
  if (item->mask & HDI_WIDTH) column.width = std::max(0, item->cxy);
  if (item->mask & HDI_TEXT) column.text = item->pszText ? item->pszText : "";
  if (item->mask & HDI_FORMAT) column.format = item->fmt;
  if (item->mask & HDI_LPARAM) column.data = item->lParam;
  Redraw();
  // The list draws its cells by the columns' widths and alignments.
  InvalidateRect(GetParent(window_), nullptr, TRUE);
  return TRUE;
}

// Finds the column under x and tells the parent with HDN_ITEMCLICK; a click right of the last
// column sends nothing.
void Header::Click(POINT point) {
  for (int i = 0; i < Count(); ++i) {
    const RECT rect = ColumnRect(i);
    if (point.x < rect.left || point.x >= rect.right) continue;
    NMHEADER header;
    header.hdr.code = HDN_ITEMCLICK;
    header.iItem = i;
    NotifyParent(window_, header.hdr);
    return;
  }
}

// A triangle 8 pixels wide and 4 high, right-aligned inside the column; for a column from 0 to 100
// with middle 10, it spans x 88 to 96, with the tip at y 8 when sorting up and at y 12 when down.
void Header::DrawSortMark(HDC dc, const RECT& rect, bool up) const {
  const int x = rect.right - kSortMarkWidth - kTextIndent;
  const int middle = (rect.top + rect.bottom) / 2;
  const int tip = up ? middle - kSortMarkWidth / 4 : middle + kSortMarkWidth / 4;
  const int base = up ? middle + kSortMarkWidth / 4 : middle - kSortMarkWidth / 4;
  MoveToEx(dc, x, base, nullptr);
  LineTo(dc, x + kSortMarkWidth, base);
  LineTo(dc, x + kSortMarkWidth / 2, tip);
  LineTo(dc, x, base);
}

void Header::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < Count(); ++i) {
    const HeaderColumn& column = s_.columns[static_cast<size_t>(i)];
    RECT rect = ColumnRect(i);
    // BF_ADJUST shrinks the rectangle to inside the raised edge, so the sort mark and text are
    // placed within it.
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    const bool marked = column.format & (HDF_SORTUP | HDF_SORTDOWN);
    if (marked) DrawSortMark(dc, rect, column.format & HDF_SORTUP);
    // The sort mark's width is kept free on the right only when a mark is drawn.
    RECT text = {rect.left + kTextIndent, rect.top, rect.right - kTextIndent - (marked ? kSortMarkWidth : 0),
                 rect.bottom};
    DrawText(dc, column.text.c_str(), -1, &text,
             AlignmentOf(column.format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  EndPaint(window_, &paint);
}

LRESULT Header::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam is read as signed, so an index of -1 fails Valid instead of wrapping to a large column
  // number.
  const int index = SignedParam(wParam);
  switch (message) {
    case HDM_GETITEMCOUNT: return Count();
    case HDM_INSERTITEM: return Insert(index, reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM:
      if (!Valid(index)) return FALSE;
      s_.columns.erase(s_.columns.begin() + index);
      Redraw();
      return TRUE;
    case HDM_GETITEM: return Get(index, reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM: return Set(index, reinterpret_cast<const HDITEM*>(lParam));
    case HDM_GETITEMRECT:
      if (!Valid(index) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ColumnRect(index);
      return TRUE;
    case WM_LBUTTONDOWN: Click({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      // The header repaints only when the low word of lParam asks for it.
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HeaderStates().Dispatch<Header>(window, message, wParam, lParam);
}

// ---- List view

struct Row {
  std::vector<std::string> texts;  // by sub-item; missing ones are empty
  std::vector<int> images;         // by sub-item; missing ones are -1 (none)
  LPARAM data = 0;
  // LVIS_ bits: focused, selected, and the state image index used for check boxes.
  UINT state = 0;
};

// -1, meaning no image, for a negative column or one beyond the stored cells.
int ImageOf(const Row& row, int column) {
  const auto index = static_cast<size_t>(column);
  return column >= 0 && index < row.images.size() ? row.images[index] : -1;
}

void SetImage(Row& row, int column, int image) {
  const auto index = static_cast<size_t>(column);
  // Grows the vector with -1 entries; callers pass a column of 0 or more.
  if (row.images.size() <= index) row.images.resize(index + 1, -1);
  row.images[index] = image;
}

// Column n shows sub-item n: a column inserted or deleted moves the cells right of it.
template <class Cell>
void InsertCell(std::vector<Cell>& cells, int column, const Cell& empty) {
  // Cells at and right of the column move one place right: texts {a, b, c} with column 1 become
  // {a, "", b, c}. A column of 0, or one at or past the row's last cell, leaves the vector as it
  // is.
  if (column > 0 && static_cast<size_t>(column) < cells.size()) cells.insert(cells.begin() + column, empty);
}

template <class Cell>
void EraseCell(std::vector<Cell>& cells, int column) {
  // Removes the cell at the column, column 0 included, when the row has one; shorter rows are left
  // unchanged.
  if (column >= 0 && static_cast<size_t>(column) < cells.size()) cells.erase(cells.begin() + column);
}

struct ListViewState {
  std::vector<Row> rows;
  HWND header = nullptr;
  // Indexed by LVSIL_ value up to LVSIL_STATE; the list draws only from the small list.
  HIMAGELIST imageLists[3] = {};  // by LVSIL_
  DWORD extendedStyle = 0;
  int top = 0;  // the first row shown
  HFONT font = nullptr;
  // Whether the list has the keyboard focus, tracked from WM_SETFOCUS and WM_KILLFOCUS; it decides
  // the selection colour, focus rectangle and CDIS_FOCUS.
  bool focused = false;
};

qv::detail::ControlStates<ListViewState>& ListStates() {
  static qv::detail::ControlStates<ListViewState> states;
  return states;
}

// Built around one list window and its state to handle a message; all lasting data lives in
// ListViewState and the header child.
class ListView {
 public:
  ListView(HWND window, ListViewState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)); }
  int Count() const { return static_cast<int>(s_.rows.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  Row& RowAt(int index) { return s_.rows[static_cast<size_t>(index)]; }
  // Asks the header each time, since the header is the only store of columns.
  int ColumnCount() const { return static_cast<int>(SendMessage(s_.header, HDM_GETITEMCOUNT, 0, 0)); }
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  // Checked after notifications, because the parent may destroy the window while handling one.
  bool Alive() const { return IsWindow(window_); }

  int HeaderHeight() const;
  int RowHeight() const { return FontHeight(window_, s_.font) + 2; }
  int VisibleRows() const;
  void PlaceHeader();
  void ShowScrollState();
  void Scroll(WORD code);
  RECT RowRect(int index) const;
  // The width of the image square the column's cells show, 0 when they show none.
  int ImageWidth(int column) const;
  RECT CellRect(int index, int column, int part) const;
  int HitTest(LVHITTESTINFO& info) const;

  LRESULT InsertColumn(int index, const LVCOLUMN* column);
  LRESULT DeleteColumn(int index);
  LRESULT GetColumn(int index, LVCOLUMN* column) const;
  LRESULT SetColumn(int index, const LVCOLUMN* column);
  int ColumnWidth(int index) const;

  LRESULT InsertItem(const LVITEM* item);
  LRESULT SetItem(const LVITEM* item);
  LRESULT GetItem(LVITEM* item);
  LRESULT SetItemText(int index, const LVITEM* item);
  LRESULT GetItemText(int index, LVITEM* item);
  LRESULT DeleteItem(int index);
  LRESULT DeleteAllItems();
  int NextItem(int start, UINT flags) const;
  LRESULT SortItems(LPARAM context, PFNLVCOMPARE compare);

  NMLISTVIEW Change(int index, UINT oldState, UINT newState);
  // Changes one row's state bits, asking the parent first; false when refused.
  bool ChangeState(int index, UINT state, UINT mask);
  // Also keeps one focused row, and one selected row with LVS_SINGLESEL.
  bool SetItemState(int index, UINT state, UINT mask);
  // Clears the bits from every row but the one given.
  bool ClearOthers(int keep, UINT bits);
  void SelectOnly(int index);
  void EnsureVisible(int index);

  void KeyDown(WPARAM key);
  void Click(LPARAM lParam, bool twice);
  void Activate(UINT code, const LVHITTESTINFO& hit);
  LRESULT CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC dc, const RECT& rect, int index);
  // One cell's text, in the colours and font the parent gives when it draws the cells.
  void PaintCell(HDC dc, int index, int column, bool selected, bool askParent, HGDIOBJ listFont);
  void PaintImage(HDC dc, int index, int column);
  void DestroyImageLists();
  void Paint();

  HWND window_;
  ListViewState& s_;
};

int ListView::HeaderHeight() const {
  // 0 with LVS_NOCOLUMNHEADER, so rows start at the top; otherwise the font height plus 6.
  if (Style() & LVS_NOCOLUMNHEADER) return 0;
  return FontHeight(window_, s_.font) + 6;
}

int ListView::VisibleRows() const {
  RECT client;
  GetClientRect(window_, &client);
  // Whole rows that fit below the header, at least 1: a client height of 200, a header of 22 and
  // rows of 18 give 178 / 18 = 9.
  return std::max(1, (client.bottom - HeaderHeight()) / RowHeight());
}

void ListView::PlaceHeader() {
  RECT client;
  GetClientRect(window_, &client);
  // The header spans the full client width at the top; with no header its height is 0.
  MoveWindow(s_.header, 0, 0, client.right, HeaderHeight(), TRUE);
}

// The vertical bar shows while the rows do not fit (never with LVS_NOSCROLL).
void ListView::ShowScrollState() {
  if (Style() & LVS_NOSCROLL) return;
  const int rows = VisibleRows();
  const bool needed = Count() > rows;
  // The bar is shown or hidden only when WS_VSCROLL disagrees with the need.
  if (((Style() & WS_VSCROLL) != 0) != needed) ShowScrollBar(window_, SB_VERT, needed);
  if (!needed) {
    s_.top = 0;
    return;
  }
  // Keeps the last page full: 30 rows with 9 visible allow top from 0 to 21.
  s_.top = std::clamp(s_.top, 0, Count() - rows);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = Count() - 1;
  info.nPage = static_cast<UINT>(rows);
  info.nPos = s_.top;
  SetScrollInfo(window_, SB_VERT, &info, FALSE);
}

void ListView::Scroll(WORD code) {
  const std::optional<int> top = qv::ScrolledPosition(window_, SB_VERT, code, s_.top);
  // Nothing happens when no position results or it equals the current one; the bar itself is
  // updated by ShowScrollState in the repaint Redraw triggers.
  if (!top || *top == s_.top) return;
  s_.top = *top;
  Redraw();
}

RECT ListView::RowRect(int index) const {
  int width = 0;
  // A row is as wide as all columns together; rows above top get negative y.
  for (int i = 0; i < ColumnCount(); ++i) width += ColumnWidth(i);
  // With a header of 22, rows of 18 and top 5, row 7 spans y 58 to 76.
  const int top = HeaderHeight() + (index - s_.top) * RowHeight();
  return {0, top, width, top + RowHeight()};
}

int ListView::ImageWidth(int column) const {
  const HIMAGELIST images = s_.imageLists[LVSIL_SMALL];
  // Sub-item columns show images only with LVS_EX_SUBITEMIMAGES; the width is the small image
  // list's icon width.
  if (!images || (column > 0 && !(s_.extendedStyle & LVS_EX_SUBITEMIMAGES))) return 0;
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  return cx;
}

// The row's cell in the column: column 0's check box, the image, then the label.
RECT ListView::CellRect(int index, int column, int part) const {
  // A column out of range answers the whole row; column 0 starts at the row's left with column 0's
  // width, and the other columns take x from the header's rectangle and y from the row.
  RECT rect = RowRect(index);
  if (column < 0 || column >= ColumnCount()) return rect;
  if (column > 0) SendMessage(s_.header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
  rect.top = RowRect(index).top;
  rect.bottom = rect.top + RowHeight();
  if (column == 0) rect.right = rect.left + ColumnWidth(0);
  const int box = column == 0 && (s_.extendedStyle & LVS_EX_CHECKBOXES) ? kCheckBoxWidth : 0;
  const int image = ImageWidth(column);
  // For LVIR_ICON with an image, the square after the check box; without one, the check box area
  // itself, which is empty when there is no box.
  if (part == LVIR_ICON) {
    if (image > 0) rect.left += box;
    rect.right = rect.left + (image > 0 ? image : box);
  }
  // With check boxes and 16-pixel images, column 0 from 0 to 120 gives an icon from 16 to 32 and a
  // label from 32 to 120.
  if (part == LVIR_LABEL) rect.left += box + image;
  return rect;
}

int ListView::HitTest(LVHITTESTINFO& info) const {
  info.flags = LVHT_NOWHERE;
  info.iItem = -1;
  info.iSubItem = 0;
  // Clicks on the header give row -1; with a header of 22, rows of 18 and top 0, y = 50 gives row
  // (50 - 22) / 18 = 1.
  const int row = info.pt.y < HeaderHeight() ? -1 : s_.top + (info.pt.y - HeaderHeight()) / RowHeight();
  if (!Valid(row)) return -1;
  for (int column = 0; column < ColumnCount(); ++column) {
    const RECT cell = CellRect(row, column, LVIR_BOUNDS);
    if (info.pt.x < cell.left || info.pt.x >= cell.right) continue;
    const int box = column == 0 && (s_.extendedStyle & LVS_EX_CHECKBOXES) ? kCheckBoxWidth : 0;
    // Within the cell: the check box area counts as the state icon, the area up to the label as
    // the icon, and the rest as the label.
    if (info.pt.x < cell.left + box)
      info.flags = LVHT_ONITEMSTATEICON;
    else if (info.pt.x < CellRect(row, column, LVIR_LABEL).left)
      info.flags = LVHT_ONITEMICON;
    else
      info.flags = LVHT_ONITEMLABEL;
    info.iItem = row;
    info.iSubItem = column;
    return row;
  }
  // A point right of the last column, or below the last row, hits nothing.
  return -1;
}

LRESULT ListView::InsertColumn(int index, const LVCOLUMN* column) {
  if (!column || index < 0) return -1;
  HDITEM item;
  // Only justification bits reach the header; without LVCF_FMT the column is left-aligned, and
  // width and text are set only when their masks ask.
  item.mask = HDI_FORMAT | ((column->mask & LVCF_WIDTH) ? HDI_WIDTH : 0) | ((column->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  item.cxy = column->cx;
  item.pszText = column->pszText;
  item.fmt = (column->mask & LVCF_FMT) ? column->fmt & HDF_JUSTIFYMASK : HDF_LEFT;
  const auto inserted = static_cast<int>(
      SendMessage(s_.header, HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
  // Cells move at the index the header actually used, which may be clamped to the end; a failed
  // insert answers -1, and the cells are then left unchanged.
  for (Row& row : s_.rows) {
    InsertCell(row.texts, inserted, std::string{});
    InsertCell(row.images, inserted, -1);
  }
  Redraw();
  return inserted;
}

LRESULT ListView::DeleteColumn(int index) {
  // The header checks the index; row cells are erased only when it removed the column.
  if (!SendMessage(s_.header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0)) return FALSE;
  for (Row& row : s_.rows) {
    EraseCell(row.texts, index);
    EraseCell(row.images, index);
  }
  Redraw();
  return TRUE;
}

LRESULT ListView::GetColumn(int index, LVCOLUMN* column) const {
  if (!column) return FALSE;
  HDITEM item;
  item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
  item.pszText = column->pszText;
  // A zero size makes the header skip copying text when LVCF_TEXT is not asked for.
  item.cchTextMax = (column->mask & LVCF_TEXT) ? column->cchTextMax : 0;
  if (!SendMessage(s_.header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return FALSE;
  if (column->mask & LVCF_WIDTH) column->cx = item.cxy;
  if (column->mask & LVCF_FMT) column->fmt = item.fmt & HDF_JUSTIFYMASK;
  if (column->mask & LVCF_SUBITEM) column->iSubItem = index;
  return TRUE;
}

LRESULT ListView::SetColumn(int index, const LVCOLUMN* column) {
  if (!column) return FALSE;
  HDITEM item;
  item.mask = HDI_FORMAT;
  // Reads the current format first, so only justification bits change and sort-mark bits are kept.
  SendMessage(s_.header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  if (column->mask & LVCF_FMT) item.fmt = (item.fmt & ~HDF_JUSTIFYMASK) | (column->fmt & HDF_JUSTIFYMASK);
  if (column->mask & LVCF_WIDTH) item.mask |= HDI_WIDTH;
  if (column->mask & LVCF_TEXT) item.mask |= HDI_TEXT;
  item.cxy = column->cx;
  item.pszText = column->pszText;
  return SendMessage(s_.header, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

int ListView::ColumnWidth(int index) const {
  HDITEM item;
  item.mask = HDI_WIDTH;
  // 0 for a column the header does not have.
  if (!SendMessage(s_.header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return 0;
  return item.cxy;
}

NMLISTVIEW ListView::Change(int index, UINT oldState, UINT newState) {
  NMLISTVIEW change;
  change.iItem = index;
  change.uOldState = oldState;
  change.uNewState = newState;
  change.uChanged = LVIF_STATE;
  change.lParam = Valid(index) ? RowAt(index).data : 0;
  return change;
}

bool ListView::ChangeState(int index, UINT state, UINT mask) {
  const UINT oldState = RowAt(index).state;
  // Bits outside the mask keep their old value: old 0x3, state 0 and mask 0x2 give 0x1; an
  // unchanged state sends no notifications and succeeds.
  const UINT newState = (oldState & ~mask) | (state & mask);
  if (newState == oldState) return true;
  NMLISTVIEW changing = Change(index, oldState, newState);
  changing.hdr.code = LVN_ITEMCHANGING;
  // A nonzero answer to LVN_ITEMCHANGING refuses the change; the window and the row are checked
  // again because the parent may have removed either.
  if (NotifyParent(window_, changing.hdr) || !Alive() || !Valid(index)) return false;
  RowAt(index).state = newState;
  Redraw();
  NMLISTVIEW changed = Change(index, oldState, newState);
  changed.hdr.code = LVN_ITEMCHANGED;
  NotifyParent(window_, changed.hdr);
  // Success means the window still exists after LVN_ITEMCHANGED. The index must be valid on entry.
  return Alive();
}

bool ListView::ClearOthers(int keep, UINT bits) {
  // Stops at the first refusal or destruction; a keep of -1 clears every row.
  for (int i = 0; i < Count(); ++i)
    if (i != keep && (RowAt(i).state & bits) && !ChangeState(i, 0, bits)) return false;
  return true;
}

bool ListView::SetItemState(int index, UINT state, UINT mask) {
  // Index -1 applies to every row, but never the focus bit, which only one row may hold.
  if (index == -1) {
    for (int i = 0; i < Count(); ++i)
      if (!ChangeState(i, state, mask & ~LVIS_FOCUSED)) return false;
    return true;
  }
  if (!Valid(index)) return false;
  UINT clear = 0;
  // Setting the focus clears it from other rows first; setting the selection does the same under
  // LVS_SINGLESEL.
  if (mask & state & LVIS_FOCUSED) clear |= LVIS_FOCUSED;
  if ((mask & state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) clear |= LVIS_SELECTED;
  if (clear && !ClearOthers(index, clear)) return false;
  // Checked again because the parent may delete rows while the other rows are being cleared.
  return Valid(index) && ChangeState(index, state, mask);
}

void ListView::SelectOnly(int index) {
  // The row is scrolled into view only when its selection and focus were set.
  if (!ClearOthers(index, LVIS_SELECTED | LVIS_FOCUSED) || !Valid(index)) return;
  if (SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) EnsureVisible(index);
}

void ListView::EnsureVisible(int index) {
  if (!Valid(index)) return;
  const int rows = VisibleRows();
  // Scrolls as little as needed: with top 0 and 9 visible rows, row 12 makes top 4.
  if (index < s_.top) s_.top = index;
  if (index >= s_.top + rows) s_.top = index - rows + 1;
  Redraw();
}

LRESULT ListView::InsertItem(const LVITEM* item) {
  // Only whole items are inserted, never sub-items; an index past the end appends.
  if (!item || item->iSubItem != 0 || item->iItem < 0) return -1;
  const int index = std::min(item->iItem, Count());
  Row row;
  if (item->mask & LVIF_TEXT) row.texts.emplace_back(item->pszText ? item->pszText : "");
  if (item->mask & LVIF_PARAM) row.data = item->lParam;
  if (item->mask & LVIF_IMAGE) SetImage(row, 0, item->iImage);
  // Under LVS_EX_CHECKBOXES every new row starts unchecked.
  if (s_.extendedStyle & LVS_EX_CHECKBOXES) row.state = kUnchecked;
  s_.rows.insert(s_.rows.begin() + index, std::move(row));
  // A row inserted above the first shown one moves top down, so the same rows stay in view.
  if (index < s_.top) ++s_.top;
  Redraw();
  NMLISTVIEW inserted;
  inserted.hdr.code = LVN_INSERTITEM;
  inserted.iItem = index;
  inserted.lParam = RowAt(index).data;
  NotifyParent(window_, inserted.hdr);
  // The requested state is applied after LVN_INSERTITEM, through SetItemState and its focus and
  // selection rules.
  if (Alive() && (item->mask & LVIF_STATE) && Valid(index)) SetItemState(index, item->state, item->stateMask);
  return index;
}

LRESULT ListView::SetItemText(int index, const LVITEM* item) {
  // Sub-item 0 is always allowed, even with no columns; other sub-items must name an existing
  // column.
  if (!Valid(index) || !item || item->iSubItem < 0 || (item->iSubItem > 0 && item->iSubItem >= ColumnCount()))
    return FALSE;
  std::vector<std::string>& texts = RowAt(index).texts;
  const auto sub = static_cast<size_t>(item->iSubItem);
  // Missing cells up to the sub-item are filled with empty texts.
  if (texts.size() <= sub) texts.resize(sub + 1);
  texts[sub] = item->pszText ? item->pszText : "";
  Redraw();
  return TRUE;
}

LRESULT ListView::SetItem(const LVITEM* item) {
  if (!item || !Valid(item->iItem) || item->iSubItem < 0 || (item->iSubItem > 0 && item->iSubItem >= ColumnCount()))
    return FALSE;
  // Text is set first, and its failure ends the call before image, data or state are touched.
  if ((item->mask & LVIF_TEXT) && !SetItemText(item->iItem, item)) return FALSE;
  Row& row = RowAt(item->iItem);
  if (item->mask & LVIF_IMAGE) {
    SetImage(row, item->iSubItem, item->iImage);
    Redraw();
  }
  // Item data belongs to the row, so only sub-item 0 sets it.
  if (item->iSubItem == 0 && (item->mask & LVIF_PARAM)) row.data = item->lParam;
  if (item->mask & LVIF_STATE) return SetItemState(item->iItem, item->state, item->stateMask);
  return TRUE;
}

LRESULT ListView::GetItemText(int index, LVITEM* item) {
  if (!Valid(index) || !item || !item->pszText || item->cchTextMax <= 0) return 0;
  const std::vector<std::string>& texts = RowAt(index).texts;
  // A negative sub-item reads as 0, and a missing cell copies an empty text; the result is
  // CopyText's answer.
  const auto sub = static_cast<size_t>(std::max(0, item->iSubItem));
  return qv::detail::CopyText(sub < texts.size() ? texts[sub] : std::string{}, item->pszText,
                              static_cast<size_t>(item->cchTextMax));
}

LRESULT ListView::GetItem(LVITEM* item) {
  if (!item || !Valid(item->iItem)) return FALSE;
  const Row& row = RowAt(item->iItem);
  if (item->mask & LVIF_TEXT) GetItemText(item->iItem, item);
  if (item->mask & LVIF_PARAM) item->lParam = row.data;
  if (item->mask & LVIF_IMAGE) item->iImage = ImageOf(row, item->iSubItem);
  // Only the bits in stateMask are reported.
  if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
  return TRUE;
}

LRESULT ListView::DeleteItem(int index) {
  if (!Valid(index)) return FALSE;
  NMLISTVIEW deleted;
  deleted.hdr.code = LVN_DELETEITEM;
  deleted.iItem = index;
  deleted.lParam = RowAt(index).data;
  // The parent is told before the erase, while the row's data is still there; the window and row
  // are checked again after.
  NotifyParent(window_, deleted.hdr);
  if (!Alive() || !Valid(index)) return FALSE;
  s_.rows.erase(s_.rows.begin() + index);
  // Keeps top on an existing row: 10 rows with top 9 give top 8 after a delete.
  s_.top = std::clamp(s_.top, 0, std::max(0, Count() - 1));
  Redraw();
  return TRUE;
}

LRESULT ListView::DeleteAllItems() {
  NMLISTVIEW all;
  all.hdr.code = LVN_DELETEALLITEMS;
  // A nonzero answer to LVN_DELETEALLITEMS means the rows go without per-row LVN_DELETEITEM;
  // otherwise they are deleted from the last one, each notifying.
  const bool quietly = NotifyParent(window_, all.hdr);
  if (!Alive()) return FALSE;
  while (!quietly && Count() > 0) {
    DeleteItem(Count() - 1);
    if (!Alive()) return FALSE;
  }
  // Also clears the rows in the quiet case, where the loop did not run.
  s_.rows.clear();
  s_.top = 0;
  Redraw();
  return TRUE;
}

int ListView::NextItem(int start, UINT flags) const {
  // Flags other than focused and selected are ignored, so with neither, the next row after start
  // matches.
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
  // The search starts after start, and at row 0 when start is -1.
  for (int i = std::max(0, start + 1); i < Count(); ++i)
    if ((s_.rows[static_cast<size_t>(i)].state & wanted) == wanted) return i;
  return -1;
}

LRESULT ListView::SortItems(LPARAM context, PFNLVCOMPARE compare) {
  if (!compare) return FALSE;
  // The callback sees a copy: it may ask the list about its rows meanwhile.
  std::vector<Row> sorted = s_.rows;
  // Stable, so rows the callback finds equal keep their order; a negative answer puts a before b.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const Row& a, const Row& b) { return compare(a.data, b.data, context) < 0; });
  // The result is dropped when the window was destroyed or the row count changed during the
  // callback.
  if (!Alive() || sorted.size() != s_.rows.size()) return FALSE;
  s_.rows = std::move(sorted);
  Redraw();
  return TRUE;
}

void ListView::KeyDown(WPARAM key) {
  NMLVKEYDOWN down;
  down.hdr.code = LVN_KEYDOWN;
  down.wVKey = static_cast<WORD>(key);
  // LVN_KEYDOWN goes to the parent for every key before the list acts on it.
  NotifyParent(window_, down.hdr);
  if (!Alive() || Count() == 0) return;
  const int focus = NextItem(-1, LVNI_FOCUSED);
  // Space toggles the focused row's check box and moves nothing.
  if (key == VK_SPACE && focus >= 0 && (s_.extendedStyle & LVS_EX_CHECKBOXES)) {
    ChangeState(focus, (RowAt(focus).state & kChecked) == kChecked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
    return;
  }
  const int from = std::max(focus, 0);
  int target;
  switch (key) {
    // Without a focused row, up and down go to row 0; page keys move by the visible rows less one,
    // so with focus on 3 and 9 visible rows, page down goes to 11.
    case VK_UP: target = focus < 0 ? 0 : from - 1; break;
    case VK_DOWN: target = focus < 0 ? 0 : from + 1; break;
    case VK_PRIOR: target = from - (VisibleRows() - 1); break;
    case VK_NEXT: target = from + (VisibleRows() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return;
  }
  // The target is clamped to the rows, then selected and focused alone.
  SelectOnly(std::clamp(target, 0, Count() - 1));
}

void ListView::Activate(UINT code, const LVHITTESTINFO& hit) {
  NMITEMACTIVATE activate;
  activate.hdr.code = code;
  activate.iItem = hit.iItem;
  activate.iSubItem = hit.iSubItem;
  activate.ptAction = hit.pt;
  activate.lParam = Valid(hit.iItem) ? RowAt(hit.iItem).data : 0;
  // Shift and Control are read as they are now, at the time of the notification.
  if (qv::IsKeyDown(VK_SHIFT)) activate.uKeyFlags |= LVKF_SHIFT;
  if (qv::IsKeyDown(VK_CONTROL)) activate.uKeyFlags |= LVKF_CONTROL;
  NotifyParent(window_, activate.hdr);
}

void ListView::Click(LPARAM lParam, bool twice) {
  // Taking the focus first notifies the parent, which may destroy the window.
  SetFocus(window_);
  if (!Alive()) return;
  LVHITTESTINFO hit;
  hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  HitTest(hit);
  if (hit.iItem < 0) {
    // A click on empty space clears every selection but leaves the focus bit.
    ClearOthers(-1, LVIS_SELECTED);
  } else if (hit.flags == LVHT_ONITEMSTATEICON && (s_.extendedStyle & LVS_EX_CHECKBOXES)) {
    // A double click's second press does not toggle the box again.
    if (!twice) {
      const bool checked = (RowAt(hit.iItem).state & kChecked) == kChecked;
      ChangeState(hit.iItem, checked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
    }
  } else {
    // Any other part of a row selects and focuses only that row.
    SelectOnly(hit.iItem);
  }
  // NM_CLICK or NM_DBLCLK is sent even when nothing was hit, with iItem -1.
  if (Alive()) Activate(twice ? NM_DBLCLK : NM_CLICK, hit);
}

LRESULT ListView::CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC dc, const RECT& rect, int index) {
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = rect;
  // Item fields are filled only for a valid row; CDIS_FOCUS is set only while the list has the
  // focus.
  if (Valid(index)) {
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
    draw.nmcd.lItemlParam = RowAt(index).data;
    draw.nmcd.uItemState = (RowAt(index).state & LVIS_SELECTED ? CDIS_SELECTED : 0) |
                           (s_.focused && (RowAt(index).state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
  }
  return NotifyParent(window_, draw.nmcd.hdr);
}

void ListView::PaintCell(HDC dc, int index, int column, bool selected, bool askParent, HGDIOBJ listFont) {
  RECT cell = CellRect(index, column, LVIR_LABEL);
  COLORREF text = GetSysColor(selected && s_.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  // The parent is asked only for unselected rows; selected rows keep the highlight colours.
  if (askParent && !selected) {
    NMLVCUSTOMDRAW draw;
    draw.iSubItem = column;
    const LRESULT answer = CustomDraw(draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc, cell, index);
    if (!Alive() || !Valid(index)) return;
    // CLR_DEFAULT keeps the list's colour; a background colour is filled over the label area only.
    if (draw.clrText != CLR_DEFAULT) text = draw.clrText;
    if (draw.clrTextBk != CLR_DEFAULT) {
      const HBRUSH brush = CreateSolidBrush(draw.clrTextBk);
      FillRect(dc, &cell, brush);
      DeleteObject(brush);
    }
    // Unless the parent answers CDRF_NEWFONT, the list font is selected back in case the parent
    // changed it.
    if (!(answer & CDRF_NEWFONT)) SelectObject(dc, listFont);
  }
  SetTextColor(dc, text);
  HDITEM format;
  format.mask = HDI_FORMAT;
  SendMessage(s_.header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&format));
  const std::vector<std::string>& texts = RowAt(index).texts;
  const std::string_view value =
      static_cast<size_t>(column) < texts.size() ? std::string_view(texts[static_cast<size_t>(column)]) : "";
  // The image is drawn before the indent is applied to the label.
  PaintImage(dc, index, column);
  cell.left += kTextIndent;
  cell.right -= kTextIndent;
  if (!value.empty())
    DrawText(dc, value.data(), static_cast<int>(value.size()), &cell,
             AlignmentOf(format.fmt) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The list font is restored after each cell, so the next one starts from it.
  SelectObject(dc, listFont);
}

void ListView::PaintImage(HDC dc, int index, int column) {
  const int image = ImageOf(RowAt(index), column);
  if (ImageWidth(column) == 0 || image < 0) return;
  const RECT square = CellRect(index, column, LVIR_ICON);
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(s_.imageLists[LVSIL_SMALL], &cx, &cy);
  // Vertically centred in the row: a row from 40 to 58 with 16-pixel icons draws at y 41.
  ImageList_Draw(s_.imageLists[LVSIL_SMALL], image, dc, square.left, (square.top + square.bottom - cy) / 2, ILD_NORMAL);
}

void ListView::DestroyImageLists() {
  // With LVS_SHAREIMAGELISTS the lists belong to the caller and are left alone.
  if (Style() & LVS_SHAREIMAGELISTS) return;
  for (HIMAGELIST& list : s_.imageLists) {
    for (HIMAGELIST& other : s_.imageLists)
      if (&other != &list && other == list) other = nullptr;  // one list in two places goes once
    ImageList_Destroy(list);
    list = nullptr;
  }
}

void ListView::Paint() {
  // Runs before painting so top is clamped before the rows are placed.
  ShowScrollState();
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  const HGDIOBJ listFont = GetCurrentObject(dc, OBJ_FONT);
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  NMLVCUSTOMDRAW whole;
  // Row notifications are sent only when the parent answers the prepaint with CDRF_NOTIFYITEMDRAW,
  // and cell notifications only when it answers a row with CDRF_NOTIFYSUBITEMDRAW.
  const bool askRows = CustomDraw(whole, CDDS_PREPAINT, dc, client, -1) & CDRF_NOTIFYITEMDRAW;
  const bool showSelection = s_.focused || (Style() & LVS_SHOWSELALWAYS);
  for (int index = s_.top; index < Count() && Alive(); ++index) {
    const RECT rowRect = RowRect(index);
    if (rowRect.top >= client.bottom) break;
    bool askCells = false;
    if (askRows) {
      NMLVCUSTOMDRAW row;
      askCells = CustomDraw(row, CDDS_ITEMPREPAINT, dc, rowRect, index) & CDRF_NOTIFYSUBITEMDRAW;
      if (!Alive() || !Valid(index)) break;
    }
    const UINT state = RowAt(index).state;
    const bool selected = showSelection && (state & LVIS_SELECTED);
    // Without the focus, a selection shown under LVS_SHOWSELALWAYS uses the face colour.
    if (selected) FillRect(dc, &rowRect, GetSysColorBrush(s_.focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
    if (s_.extendedStyle & LVS_EX_CHECKBOXES) {
      // The box is drawn in column 0's LVIR_ICON rectangle, and a checked row gets a cross inside
      // it.
      const RECT box = CellRect(index, 0, LVIR_ICON);
      Rectangle(dc, box.left + 2, box.top + 1, box.right - 2, box.bottom - 1);
      if ((state & kChecked) == kChecked) {
        MoveToEx(dc, box.left + 4, box.top + 3, nullptr);
        LineTo(dc, box.right - 4, box.bottom - 3);
        MoveToEx(dc, box.right - 4, box.top + 3, nullptr);
        LineTo(dc, box.left + 4, box.bottom - 3);
      }
    }
    for (int column = 0; column < ColumnCount() && Alive() && Valid(index); ++column)
      PaintCell(dc, index, column, selected, askCells, listFont);
    // The focus rectangle shows only while the list has the focus.
    if (Alive() && s_.focused && (state & LVIS_FOCUSED)) DrawFocusRect(dc, &rowRect);
  }
  // EndPaint runs even when the loop broke off because the window or row is gone.
  EndPaint(window_, &paint);
}

LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = SignedParam(wParam);
  switch (message) {
    case WM_CREATE: {
      const DWORD visible = (Style() & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE;
      // The header exists even under LVS_NOCOLUMNHEADER, hidden, because it still holds the
      // columns; creation fails when it cannot be made.
      s_.header = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | visible, 0, 0, 0, 0, window_, nullptr, nullptr, nullptr);
      if (!s_.header) return -1;
      PlaceHeader();
      return 0;
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s_.header);
    // Index up to LVSIL_STATE; setting a list answers the old one without destroying it.
    case LVM_GETIMAGELIST: return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(s_.imageLists[wParam]) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam > LVSIL_STATE) return 0;
      const HIMAGELIST old = s_.imageLists[wParam];
      s_.imageLists[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
      Redraw();
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_DESTROY: DestroyImageLists(); return 0;
    case LVM_INSERTCOLUMN: return InsertColumn(index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(index);
    case LVM_GETCOLUMN: return GetColumn(index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return SetColumn(index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(index);
    case LVM_SETCOLUMNWIDTH: {
      HDITEM item;
      item.mask = HDI_WIDTH;
      item.cxy = SignedParam(static_cast<uintptr_t>(lParam));
      if (item.cxy < 0) return FALSE;  // automatic widths are not built
      return SendMessage(s_.header, HDM_SETITEM, wParam, reinterpret_cast<LPARAM>(&item));
    }
    case LVM_GETITEMCOUNT: return Count();
    case LVM_INSERTITEM: return InsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM: return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: return SetItemText(index, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT: return GetItemText(index, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEM*>(lParam);
      // Index -1 applies the state to every row.
      return item && SetItemState(index, item->state, item->stateMask);
    }
    // Only the bits asked for in lParam are answered.
    case LVM_GETITEMSTATE: return Valid(index) ? static_cast<LRESULT>(RowAt(index).state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETNEXTITEM: return NextItem(index, LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s_.rows.begin(), s_.rows.end(), [](const Row& row) { return row.state & LVIS_SELECTED; });
    case LVM_DELETEITEM: return DeleteItem(index);
    case LVM_DELETEALLITEMS: return DeleteAllItems();
    case LVM_SORTITEMS: return SortItems(static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = s_.extendedStyle;
      // A zero wParam means every bit: old 0x4, mask 0 and lParam 0x1 give 0x1. The old style is
      // returned.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
      s_.extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      Redraw();
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s_.extendedStyle;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!Valid(index) || !rect) return FALSE;
      // On input rect->left holds the LVIR_ part and rect->top the sub-item; LVM_GETITEMRECT with
      // LVIR_BOUNDS answers the whole row, its other parts column 0's cell.
      const int column = message == LVM_GETSUBITEMRECT ? rect->top : 0;
      const int part = rect->left;
      *rect = message == LVM_GETITEMRECT && part == LVIR_BOUNDS ? RowRect(index) : CellRect(index, column, part);
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      return info ? HitTest(*info) : -1;
    }
    case LVM_ENSUREVISIBLE:
      if (!Valid(index)) return FALSE;
      EnsureVisible(index);
      return TRUE;
    case LVM_GETSTRINGWIDTH: {
      if (!lParam) return 0;
      const HDC dc = GetDC(window_);
      // Measured in the list's font, or the default GUI font when none is set; the device context
      // gets its old font back.
      const HGDIOBJ old = SelectObject(dc, s_.font ? s_.font : GetStockObject(DEFAULT_GUI_FONT));
      SIZE size{};
      const auto* text = reinterpret_cast<LPCSTR>(lParam);
      GetTextExtentPoint32(dc, text, static_cast<int>(std::string_view(text).size()), &size);
      SelectObject(dc, old);
      ReleaseDC(window_, dc);
      return size.cx;
    }
    case LVM_GETTOPINDEX: return s_.top;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(GetSysColor(COLOR_WINDOWTEXT));
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(GetSysColor(COLOR_WINDOW));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHEADER*>(lParam);
      // Only item clicks from the own header become LVN_COLUMNCLICK, with the column as iSubItem,
      // and not under LVS_NOSORTHEADER.
      if (header->hdr.hwndFrom != s_.header || header->hdr.code != HDN_ITEMCLICK || (Style() & LVS_NOSORTHEADER))
        return 0;
      NMLISTVIEW click;
      click.hdr.code = LVN_COLUMNCLICK;
      click.iSubItem = header->iItem;
      return NotifyParent(window_, click.hdr);
    }
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      SendMessage(s_.header, WM_SETFONT, wParam, lParam);
      // The header gets the same font and is placed again, as its height follows the font.
      PlaceHeader();
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_SIZE: PlaceHeader(); return 0;
    // Arrows and characters stay with the list instead of dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      s_.focused = message == WM_SETFOCUS;
      // Repaints because the selection colour and focus rectangle depend on the focus.
      Redraw();
      NMHDR focus;
      focus.code = s_.focused ? NM_SETFOCUS : NM_KILLFOCUS;
      NotifyParent(window_, focus);
      return 0;
    }
    case WM_KEYDOWN: KeyDown(wParam); return 0;
    case WM_VSCROLL: Scroll(LOWORD(wParam)); return 0;
    case WM_LBUTTONDOWN: Click(lParam, false); return 0;
    case WM_LBUTTONDBLCLK: Click(lParam, true); return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ListStates().Dispatch<ListView>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

// The header class is registered too, since the list's WM_CREATE creates a WC_HEADER child.
void RegisterListViewControl() {
  WNDCLASSEX header;
  header.lpfnWndProc = HeaderProc;
  header.lpszClassName = WC_HEADER;
  RegisterClassEx(&header);
  WNDCLASSEX list;
  // CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK, which check boxes rely on to avoid
  // toggling twice.
  list.style = CS_DBLCLKS;
  list.lpfnWndProc = ListViewProc;
  list.lpszClassName = WC_LISTVIEW;
  RegisterClassEx(&list);
}

}  // namespace qv
