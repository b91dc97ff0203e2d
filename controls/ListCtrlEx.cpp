/*
 * Extends the MFC list control with editable cells, per-cell choice lists, image cycling, growing
 * column widths, a kept empty last row and multi-column sorting. Each item's own data holds a
 * private row key into rows_, which stores cell state and the caller's item data; GetItem, SetItem
 * and the reflected notifications swap the key for that data. Clicks open a combo or edit cell
 * over the label through BeginCellEdit. Scrolling, header changes, focus loss and keys end it in
 * EndCellEdit, which writes accepted text back. Virtual hooks supply defaults, acceptance, change
 * and image-click handling.
 */
#include "controls/ListCtrlEx.h"

#include <algorithm>
#include <string_view>

#include "base/FeldInhalt.h"
#include "base/FieldType.h"
#include "base/MsgPipe.h"
#include "platform/mfc/ContextMenuManager.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/runtime/StringTable.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"

IMPLEMENT_DYNAMIC(CListCtrlEx, CMFCListCtrl)

namespace {

constexpr UINT kNewRowText = 408;
constexpr UINT kDeleteRowText = 409;
constexpr int kHeadingMargin = 15;
constexpr int kTextMargin = 12;
constexpr int kImageWidth = 16;
constexpr int kCheckBoxWidth = 16;
constexpr int kComboMargin = 3;

// The view points into the string's buffer and is valid only while the text lives.
std::string_view View(const CString& text) { return {text.GetString(), static_cast<size_t>(text.GetLength())}; }

CString StringOf(UINT id) {
  const auto text = qv::LookupString(id);
  // An id missing from the string table gives an empty menu text.
  return text ? CString(std::string(*text).c_str()) : CString();
}

}  // namespace

// ---- CComboCell

BEGIN_MESSAGE_MAP(CComboCell, CComboBox)
  ON_CONTROL_REFLECT(CBN_CLOSEUP, &CComboCell::OnCloseUp)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CComboCell::OnKillFocus)
  ON_CONTROL_REFLECT(CBN_EDITUPDATE, &CComboCell::OnEditUpdate)
END_MESSAGE_MAP()

void CComboCell::OnCloseUp() { list_.EndCellEdit(true); }

// Hiding is all that focus loss does; EndCellEdit reads the chosen or typed text later.
void CComboCell::OnKillFocus() { ShowWindow(SW_HIDE); }

// Kept for EndCellEdit, which uses it when no list entry is selected.
void CComboCell::OnEditUpdate() { GetWindowText(typedText); }

// ---- CListCtrlEx

BEGIN_MESSAGE_MAP(CListCtrlEx, CMFCListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(WM_HSCROLL, &CListCtrlEx::OnScroll)
  ON_MESSAGE(WM_VSCROLL, &CListCtrlEx::OnScroll)
  ON_MESSAGE(CListCtrlEx::kMsgCommitPending, &CListCtrlEx::OnCommitPending)
  ON_COMMAND(CListCtrlEx::kCmdNewRow, &CListCtrlEx::OnNewRow)
  ON_COMMAND(CListCtrlEx::kCmdDeleteRow, &CListCtrlEx::OnDeleteMenuRow)
  ON_CONTROL(EN_KILLFOCUS, CListCtrlEx::kEditCellId, &CListCtrlEx::OnEditCellKillFocus)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &CListCtrlEx::OnClick)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CListCtrlEx::OnCustomDraw)
  ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGING, &CListCtrlEx::OnItemNotify)
  ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, &CListCtrlEx::OnItemNotify)
  ON_NOTIFY_REFLECT_EX(LVN_INSERTITEM, &CListCtrlEx::OnItemNotify)
  ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, &CListCtrlEx::OnItemNotify)
END_MESSAGE_MAP()

CListCtrlEx::CListCtrlEx() = default;

CListCtrlEx::~CListCtrlEx() {
  // OnDestroy walks rows_ to free the combo cells, so it has to run before the members are
  // destroyed.
  if (m_hWnd) DestroyWindow();  // while the rows and cell editors still live
  if (openEdit_) {
    if (openEdit_->m_hWnd) openEdit_->DestroyWindow();
    // The edit cell is created with new in BeginCellEdit and given up with Release.
    openEdit_->Release();
  }
}

void CListCtrlEx::SetEmptyLastRow(bool on) {
  emptyLastRow_ = on;
  // Switching this on may add a row at once.
  KeepEmptyLastRow();
}

// ---- Row keys and user data

int32_t CListCtrlEx::RowKey(int row) const { return static_cast<int32_t>(CListCtrl::GetItemData(row)); }

LPARAM CListCtrlEx::UserDataOf(LPARAM rowKey) const {
  const auto found = rows_.find(static_cast<int32_t>(rowKey));
  // A key with no row info yields 0.
  return found == rows_.end() ? 0 : found->second.userData;
}

const CRowInfo* CListCtrlEx::GetRowInfo(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  const auto found = rows_.find(RowKey(row));
  return found == rows_.end() ? nullptr : &found->second;
}

CRowInfo* CListCtrlEx::GetRowInfo(int row) {
  // Reuses the const lookup and drops const from its result.
  return const_cast<CRowInfo*>(static_cast<const CListCtrlEx*>(this)->GetRowInfo(row));
}

const CCellInfo* CListCtrlEx::CellAt(int row, int column) const {
  const CRowInfo* info = GetRowInfo(row);
  if (!info || column < 0 || static_cast<size_t>(column) >= info->cells.size()) return nullptr;
  return &info->cells[static_cast<size_t>(column)];
}

CCellInfo* CListCtrlEx::CellAt(int row, int column) {
  return const_cast<CCellInfo*>(static_cast<const CListCtrlEx*>(this)->CellAt(row, column));
}

int CListCtrlEx::ColumnCount() { return GetHeaderCtrl().GetItemCount(); }

bool CListCtrlEx::IsCellLocked(int row, int column) const {
  if (readOnly_) return true;
  const CCellInfo* cell = CellAt(row, column);
  // A cell can be edited only once ApplyCellDesc has given it a combo or a non-zero type code.
  return !cell || (!cell->combo && cell->typeCode == 0);
}

int CListCtrlEx::InsertItem(const LVITEM* item) {
  if (!item) return -1;
  // Keys only grow, so each row gets a distinct key and later rows get larger ones; OnCompareItems
  // uses this as its last tie-break.
  const int32_t key = nextRowKey_++;
  CRowInfo& info = rows_[key];
  // Cells are sized to the columns present at insertion.
  info.cells.resize(static_cast<size_t>(std::max(0, ColumnCount())));
  info.userData = (item->mask & LVIF_PARAM) ? item->lParam : 0;
  LVITEM keyed = *item;
  keyed.mask |= LVIF_PARAM;
  keyed.lParam = key;
  const int index = CListCtrl::InsertItem(&keyed);
  // A failed insert leaves no entry behind in rows_.
  if (index < 0) rows_.erase(key);
  return index;
}

int CListCtrlEx::InsertItem(int index, LPCTSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }

int CListCtrlEx::InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data) {
  LVITEM item;
  item.mask = mask;
  item.iItem = index;
  item.pszText = const_cast<LPSTR>(text);
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = data;
  return InsertItem(&item);
}

BOOL CListCtrlEx::SetItem(const LVITEM* item) {
  if (!item) return FALSE;
  LVITEM keyed = *item;
  // Item data set by the caller is stored only in the row info.
  if (keyed.mask & LVIF_PARAM) {
    if (CRowInfo* info = GetRowInfo(keyed.iItem)) info->userData = keyed.lParam;
    keyed.mask &= ~LVIF_PARAM;  // the item keeps its row key
  }
  if (!CListCtrl::SetItem(&keyed)) return FALSE;
  // A text change in the last row may make it non-empty, which adds a new empty row.
  KeepEmptyLastRow();
  return TRUE;
}

BOOL CListCtrlEx::GetItem(LVITEM* item) const {
  if (!item || !CListCtrl::GetItem(item)) return FALSE;
  // Turns the stored row key back into the caller's data.
  if (item->mask & LVIF_PARAM) item->lParam = UserDataOf(item->lParam);
  return TRUE;
}

BOOL CListCtrlEx::SetItemData(int index, DWORD_PTR data) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  return SetItem(&item);
}

DWORD_PTR CListCtrlEx::GetItemData(int index) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrlEx::OnItemNotify(NMHDR* header, LRESULT*) {
  auto* item = reinterpret_cast<NMLISTVIEW*>(header);
  // Swapped in place before the parent receives the notification.
  item->lParam = UserDataOf(item->lParam);
  return FALSE;  // the parent hears of it too
}

void CListCtrlEx::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  // Custom drawing also sees the caller's data instead of the key.
  draw->nmcd.lItemlParam = UserDataOf(draw->nmcd.lItemlParam);
  CMFCListCtrl::OnCustomDraw(header, result);
}

BOOL CListCtrlEx::OnClick(NMHDR* header, LRESULT* result) {
  auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
  activate->lParam = UserDataOf(activate->lParam);
  // A true result keeps NM_CLICK from reaching the parent.
  return OnItemClick(activate, result);
}

// ---- Columns and cell texts

int CListCtrlEx::AddColumn(int column, LPCTSTR heading) {
  // The heading's width plus a 15-pixel margin.
  const int width = GetStringWidth(heading) + kHeadingMargin;
  const int index = InsertColumn(column, heading, LVCFMT_LEFT, width);
  if (index >= 0 && autoWidth_) {
    // Pads with -1, meaning no width seen, so the insert position exists; index 3 into two entries
    // first adds one -1.
    if (columnWidths_.size() < static_cast<size_t>(index)) columnWidths_.resize(static_cast<size_t>(index), -1);
    columnWidths_.insert(columnWidths_.begin() + index, width);
  }
  return index;
}

int CListCtrlEx::NeededWidth(const CString& text, int column, bool withImage) const {
  int width = GetStringWidth(text) + kTextMargin;
  // A 40-pixel text in column 0 with an image and check boxes needs 40 + 12 + 16 + 16 = 84 pixels.
  if (withImage && (column == 0 || (GetExtendedStyle() & LVS_EX_SUBITEMIMAGES))) width += kImageWidth;
  if (column == 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES)) width += kCheckBoxWidth;
  return width;
}

// Widths only grow: a column keeps the widest text it has seen.
void CListCtrlEx::WidenColumn(int column, int width) {
  const auto index = static_cast<size_t>(column);
  if (columnWidths_.size() <= index) columnWidths_.resize(index + 1, -1);
  // -1 marks a column without a recorded width, and any width replaces it.
  if (columnWidths_[index] >= 0 && width <= columnWidths_[index]) return;
  columnWidths_[index] = width;
  SetColumnWidth(column, width);
}

bool CListCtrlEx::SetCellText(int row, int column, const CString& text, int image) {
  // Column 0 inserts a new item at row, so a row's cells have to be set starting with column 0.
  if (column == 0 && InsertItem(row, "") < 0) return false;
  if (autoWidth_) WidenColumn(column, NeededWidth(text, column, image >= 0));
  return SetItem(row, column, LVIF_TEXT | LVIF_IMAGE, text, image, 0, 0, 0);
}

void CListCtrlEx::ApplyCellDesc(const CCellDesc& descriptor) {
  CCellInfo* cell = CellAt(descriptor.row, descriptor.column);
  if (!cell) return;
  // The image range changes only when both ends are given.
  if (descriptor.imageMin >= 0 && descriptor.imageMax >= 0) {
    cell->imageMin = descriptor.imageMin;
    cell->imageMax = descriptor.imageMax;
  }
  if (descriptor.kind == CCellDesc::kCombo) {
    // Any earlier combo of the cell is destroyed first.
    cell->combo.reset();
    auto combo = std::make_unique<CComboCell>(*this);
    // Created hidden at zero size; BeginCellEdit places and shows it.
    const DWORD style = WS_CHILD | WS_VSCROLL | (descriptor.listOnly ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
    if (!combo->Create(style, CRect(0, 0, 0, 0), this, 0)) {
      // The row and what was entered stay; the cell shows its text and cannot be edited.
      cell->typeCode = 0;
      // Row and column are reported counting from 1.
      CTMsgPipeHandler::GetCurrent().Error("Die Auswahl der Zeile %d, Spalte %d konnte nicht angelegt werden",
                                           descriptor.row + 1, descriptor.column + 1);
      return;
    }
    for (const CString& entry : descriptor.entries) combo->AddString(entry);
    // An in-range choice becomes the cell's text; otherwise the text stays as it was.
    if (descriptor.selected >= 0 && static_cast<size_t>(descriptor.selected) < descriptor.entries.size())
      CListCtrl::SetItemText(descriptor.row, descriptor.column, descriptor.entries[static_cast<size_t>(descriptor.selected)]);
    combo->SetCurSel(descriptor.selected);
    cell->combo = std::move(combo);
  } else if (descriptor.kind == CCellDesc::kEdit) {
    cell->typeCode = static_cast<uint8_t>(descriptor.typeCode);
    // The existing text is redisplayed in the format of the new type code.
    const CFeldInhalt value(GetItemText(descriptor.row, descriptor.column));
    CListCtrl::SetItemText(descriptor.row, descriptor.column, value.GetDisplayText(descriptor.typeCode));
  }
}

// ---- Rows

void CListCtrlEx::DestroyCombos(CRowInfo& row) {
  for (CCellInfo& cell : row.cells) {
    // Destroying the open combo also ends the edit, so EndCellEdit never reaches the destroyed
    // window.
    if (cell.combo.get() == openCombo_) {
      openCombo_ = nullptr;
      editing_ = false;
    }
    cell.combo.reset();
  }
}

bool CListCtrlEx::DeleteRow(int row) {
  // The key is read before the item is removed.
  const int32_t key = RowKey(row);
  if (CRowInfo* info = GetRowInfo(row)) DestroyCombos(*info);
  const bool deleted = CListCtrl::DeleteItem(row);
  // Row info is erased only when the item was actually deleted.
  if (deleted && key >= 0) rows_.erase(key);
  KeepEmptyLastRow();
  return deleted;
}

void CListCtrlEx::AddNewRow() {
  if (readOnly_) return;
  // Switched off while the row is built, so the SetItem calls inside cannot start KeepEmptyLastRow
  // again; restored afterwards.
  const bool flag = std::exchange(emptyLastRow_, false);
  const int row = GetItemCount();
  for (int column = 0; column < ColumnCount(); ++column) {
    CCellDesc descriptor;
    descriptor.row = row;
    descriptor.column = column;
    GetCellDefaults(descriptor);
    // Cell state is applied only where the text went in; if column 0 fails, no row exists for the
    // other columns.
    if (SetCellText(row, column, descriptor.text, descriptor.image)) ApplyCellDesc(descriptor);
  }
  emptyLastRow_ = flag;
  KeepEmptyLastRow();
}

bool CListCtrlEx::IsLastRowEmpty() {
  // The row counts as empty when each of its cells matches what GetCellDefaults gives.
  const int row = GetItemCount() - 1;
  for (int column = 0; column < ColumnCount(); ++column) {
    CCellDesc defaults;
    defaults.row = row;
    defaults.column = column;
    GetCellDefaults(defaults);
    const CCellInfo* cell = CellAt(row, column);
    if (defaults.kind == CCellDesc::kCombo) {
      const int selected = cell && cell->combo ? cell->combo->GetCurSel() : -1;
      // A combo cell compares its selection with the default; a cell lacking its combo counts as
      // empty only if the default selects nothing.
      if (cell && cell->combo ? selected != defaults.selected : defaults.selected != -1) return false;
    } else if (GetItemText(row, column) != defaults.text) {
      return false;
    }
  }
  return true;
}

// One row at most per run: a new row that does not count as empty (its defaults show
// differently once applied) would otherwise add rows without end.
void CListCtrlEx::KeepEmptyLastRow() {
  // Does nothing when switched off, during its own run, or when there are no columns.
  if (!emptyLastRow_ || keepingEmptyRow_ || ColumnCount() == 0) return;
  // An empty list always gets a row.
  if (GetItemCount() > 0 && IsLastRowEmpty()) return;
  keepingEmptyRow_ = true;
  AddNewRow();
  keepingEmptyRow_ = false;
}

// By default the descriptor stays as constructed.
void CListCtrlEx::GetCellDefaults(CCellDesc&) {}

void CListCtrlEx::OnCellChanged(int, int, const CString&) {}

// By default an empty entry is refused, so clearing a cell keeps its old text.
bool CListCtrlEx::AcceptCellText(int, int, const CString& text) { return !text.IsEmpty(); }

// By default image clicks are refused and the image stays.
bool CListCtrlEx::OnCellImageChanging(int, int, int, int) { return false; }

// ---- Sorting

void CListCtrlEx::Sort(int column, BOOL ascending, BOOL add) {
  // A negative column clears the sort order.
  if (column < 0) {
    sortColumns_.clear();
  } else {
    // Adding a column needs multiple sort; otherwise this column replaces all the others.
    if (!add || !IsMultipleSort()) {
      sortColumns_.clear();
      add = FALSE;
    }
    const auto found = std::find_if(sortColumns_.begin(), sortColumns_.end(),
                                    [column](const auto& entry) { return entry.first == column; });
    // A column already in the order keeps its place and takes the new direction.
    if (found != sortColumns_.end())
      found->second = ascending;
    else
      sortColumns_.emplace_back(column, ascending);
  }
  SetSortColumn(column, ascending, add);
  // The compare finds rows by key; the list sorts a copy, so these indices hold throughout.
  for (int row = 0; row < GetItemCount(); ++row) sortRows_[RowKey(row)] = {row, GetCheck(row) != FALSE};
  CMFCListCtrl::Sort(column, ascending, add);
  // The snapshot is cleared so its indices are never used after the sort.
  sortRows_.clear();
}

int CListCtrlEx::CompareCells(int first, int second, int column) const {
  const CString a = GetItemText(first, column);
  const CString b = GetItemText(second, column);
  // Two empty texts compare by image index, so image-only columns sort as well.
  if (a.IsEmpty() && b.IsEmpty()) {
    LVITEM one;
    one.mask = LVIF_IMAGE;
    one.iItem = first;
    one.iSubItem = column;
    LVITEM two = one;
    two.iItem = second;
    CListCtrl::GetItem(&one);
    CListCtrl::GetItem(&two);
    return one.iImage - two.iImage;
  }
  return CompareValueTexts(View(a), View(b));
}

int CListCtrlEx::OnCompareItems(LPARAM first, LPARAM second, int column) {
  const auto one = sortRows_.find(static_cast<int32_t>(first));
  const auto two = sortRows_.find(static_cast<int32_t>(second));
  // A row missing from the snapshot compares equal.
  if (one == sortRows_.end() || two == sortRows_.end()) return 0;
  const auto [firstRow, firstChecked] = one->second;
  const auto [secondRow, secondChecked] = two->second;
  // Check state decides first: unchecked rows (0) come before checked rows (1), since 0 - 1 = -1.
  if (firstChecked != secondChecked) return static_cast<int>(firstChecked) - static_cast<int>(secondChecked);
  int order = 0;
  if (IsMultipleSort()) {
    for (const auto& [sortColumn, ascending] : sortColumns_) {
      order = CompareCells(firstRow, secondRow, sortColumn);
      // A column whose direction differs from the list's current direction has its result negated.
      if (ascending != static_cast<bool>(m_bAscending)) order = -order;
      if (order != 0) break;
    }
  } else {
    order = CompareCells(firstRow, secondRow, column);
  }
  if (order != 0) return order;
  // Otherwise equal rows keep key order, which is their order of insertion.
  return first < second ? -1 : (first > second ? 1 : 0);
}

// ---- Drawing

COLORREF CListCtrlEx::OnGetCellTextColor(int row, int column) {
  // Locked cells are drawn grey only while editing is possible.
  if (editMode_ != kNoEditing && IsCellLocked(row, column)) return GetSysColor(COLOR_GRAYTEXT);
  return GetTextColor();
}

COLORREF CListCtrlEx::OnGetCellBkColor(int, int) { return background_; }

HFONT CListCtrlEx::OnGetCellFont(int row, int column, DWORD) {
  const CCellInfo* cell = CellAt(row, column);
  // Cells changed by an edit are drawn bold in editable, writable lists.
  if (editMode_ != kNoEditing && !readOnly_ && cell && cell->modified)
    return static_cast<HFONT>(boldFont_.GetSafeHandle());
  return nullptr;
}

// ---- Window messages

int CListCtrlEx::OnCreate(LPCREATESTRUCT create) {
  if (CMFCListCtrl::OnCreate(create) == -1) return -1;
  background_ = GetBkColor();
  // The bold font copies the list's font, or the default GUI font when none is set.
  auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONT bold;
  ::GetObject(font, sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  boldFont_.CreateFontIndirect(&bold);
  return 0;
}

void CListCtrlEx::OnDestroy() {
  // The combos are child windows and are destroyed before the list.
  for (auto& [key, row] : rows_) DestroyCombos(row);
  CMFCListCtrl::OnDestroy();
}

BOOL CListCtrlEx::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Header notifications such as resizing or clicks commit the edit, since the editor would
  // otherwise stay on the old cell rectangle.
  if (header && header->hwndFrom == GetHeaderCtrl().m_hWnd) EndCellEdit(true);
  return CMFCListCtrl::OnNotify(wParam, lParam, result);
}

LRESULT CListCtrlEx::OnScroll(WPARAM, LPARAM) {
  // Scrolling would leave the editor behind, so the edit is committed first.
  EndCellEdit(true);
  return Default();
}

void CListCtrlEx::OnLButtonDblClk(UINT flags, CPoint point) {
  EndCellEdit(true);
  NMITEMACTIVATE activate;
  activate.hdr.hwndFrom = m_hWnd;
  // Code 0 tells OnItemClick this came from a double-click, which is the only case that repeats a
  // state-icon click.
  activate.hdr.code = 0;
  activate.ptAction = point;
  LRESULT result = 0;
  // Double-clicks OnItemClick does not handle reach the base class.
  if (!OnItemClick(&activate, &result)) CMFCListCtrl::OnLButtonDblClk(flags, point);
}

void CListCtrlEx::OnContextMenu(CWnd* window, CPoint point) {
  // The row menu exists only in the mode that edits rows, and only on a writable list.
  if (editMode_ != kEditCellsAndRows || readOnly_) {
    CMFCListCtrl::OnContextMenu(window, point);
    return;
  }
  LVHITTESTINFO hit;
  // The menu point arrives in screen coordinates; the hit test needs client coordinates.
  hit.pt = point;
  ::ScreenToClient(m_hWnd, &hit.pt);
  menuRow_ = SubItemHitTest(&hit);
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, kCmdNewRow, StringOf(kNewRowText));
  // The delete entry appears only when the click was over a row.
  if (menuRow_ >= 0) popup.AppendMenu(MF_STRING, kCmdDeleteRow, StringOf(kDeleteRowText));
  auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
  CContextMenuManager ownManager;  // without the application's (tests, tools)
  CContextMenuManager* manager = app ? app->GetContextMenuManager() : &ownManager;
  manager->ShowPopupMenu(popup.GetSafeHmenu(), point.x, point.y, this, TRUE);
}

void CListCtrlEx::OnNewRow() { AddNewRow(); }

void CListCtrlEx::OnDeleteMenuRow() {
  if (!readOnly_ && menuRow_ >= 0) DeleteRow(menuRow_);
}

void CListCtrlEx::OnEditCellKillFocus() {
  // The commit waits for a posted message so the focus change finishes first; EndCellEdit clears
  // the flag if the edit closes in the meantime.
  commitPending_ = true;
  PostMessage(kMsgCommitPending);
}

LRESULT CListCtrlEx::OnCommitPending(WPARAM, LPARAM) {
  // Only a commit that is still pending ends the edit.
  if (std::exchange(commitPending_, false)) EndCellEdit(true);
  return 0;
}

// ---- Clicks and editing

bool CListCtrlEx::OnItemClick(NMITEMACTIVATE* activate, LRESULT*) {
  LVHITTESTINFO hit;
  hit.pt = activate->ptAction;
  if (SubItemHitTest(&hit) < 0 || hit.iItem < 0) return false;
  if ((hit.flags & LVHT_ONITEMICON) && (GetExtendedStyle() & LVS_EX_SUBITEMIMAGES)) {
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = hit.iItem;
    item.iSubItem = hit.iSubItem;
    CListCtrl::GetItem(&item);
    int image = item.iImage;
    // Cycles within the range: with 2 to 4, image 3 goes to 4 and image 4 back to 2. Without a
    // range the image stays the same.
    if (const CCellInfo* cell = CellAt(hit.iItem, hit.iSubItem); cell && cell->imageMin >= 0 && cell->imageMax >= 0)
      image = image + 1 > cell->imageMax ? cell->imageMin : image + 1;
    // If the hook refuses, the click counts as unhandled.
    if (!OnCellImageChanging(hit.iItem, hit.iSubItem, item.iImage, image)) return false;
    if (image != item.iImage) {
      item.iImage = image;
      CListCtrl::SetItem(&item);
    }
    return true;
  }
  if ((hit.flags & LVHT_ONITEMLABEL) && editMode_ != kNoEditing) {
    if (CWnd::GetFocus() != this) SetFocus();
    return BeginCellEdit(hit.iItem, hit.iSubItem);
  }
  // Only on a double-click: a button down and up are posted at the point, so the list sees a plain
  // click on the state icon.
  if ((hit.flags & LVHT_ONITEMSTATEICON) && activate->hdr.code == 0) {
    const LPARAM at = MAKELPARAM(static_cast<WORD>(hit.pt.x), static_cast<WORD>(hit.pt.y));
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessage(WM_LBUTTONUP, 0, at);
    return true;
  }
  return false;
}

bool CListCtrlEx::BeginCellEdit(int row, int column) {
  CCellInfo* cell = CellAt(row, column);
  // The row is scrolled into view first so that its label rectangle is valid.
  if (editMode_ == kNoEditing || !cell || IsCellLocked(row, column) || !EnsureVisible(row, FALSE)) return false;
  CRect rect;
  if (!GetSubItemRect(row, column, LVIR_LABEL, rect)) return false;
  EndCellEdit(true);
  cell = CellAt(row, column);  // the commit may have changed the rows
  if (!cell) return false;
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const CString text = GetItemText(row, column);
  const auto font = static_cast<WPARAM>(SendMessage(WM_GETFONT));
  if (CComboCell* combo = cell->combo.get()) {
    CRect client;
    GetClientRect(&client);
    int margin = kComboMargin;
    if ((GetStyle() & WS_VSCROLL) && !(GetStyle() & LVS_NOSCROLL)) margin += GetSystemMetrics(SM_CXVSCROLL);
    // The width is capped so the combo ends inside the client area, less the vertical scroll bar
    // when one is shown.
    const int width = std::min(GetColumnWidth(column), client.Width() - margin);
    combo->SetWindowPos(nullptr, rect.left, rect.top, width, comboHeight_, SWP_NOZORDER);
    combo->SendMessage(WM_SETFONT, font);
    // A text that matches an entry selects it; otherwise it becomes the combo's edit text.
    const int entry = combo->FindStringExact(-1, text);
    if (entry >= 0)
      combo->SetCurSel(entry);
    else
      combo->SetWindowText(text);
    combo->row = row;
    combo->column = column;
    combo->ShowWindow(SW_SHOW);
    combo->SetFocus();
    combo->ShowDropDown(TRUE);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    openCombo_ = combo;
  } else {
    // Freed through Release, either in EndCellEdit or in the destructor.
    auto* edit = new CEditCell(row, column);
    edit->SetFieldType(cell->typeCode);
    if (!edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, this, kEditCellId)) {
      edit->Release();
      return false;
    }
    // A modified cell's editor uses the bold font too.
    edit->SendMessage(WM_SETFONT, cell->modified ? reinterpret_cast<WPARAM>(boldFont_.GetSafeHandle()) : font);
    edit->SetWindowText(text);
    edit->SetFocus();
    edit->SetSel(0, -1);
    openEdit_ = edit;
  }
  editing_ = true;
  return true;
}

void CListCtrlEx::EndCellEdit(bool commit) {
  if (!editing_) return;
  // Cleared first so that calls made while the editor is torn down return at once.
  editing_ = false;
  int row = -1;
  int column = -1;
  CString text;
  if (CEditCell* edit = std::exchange(openEdit_, nullptr)) {
    row = edit->row;
    column = edit->column;
    CFeldInhalt value;
    edit->GetFieldValue(value);
    const CCellInfo* cell = CellAt(row, column);
    // Falls back to type code 24 when the cell no longer exists.
    text = value.GetDisplayText(cell ? cell->typeCode : 24);
    edit->DestroyWindow();
    edit->Release();
    // A kill-focus commit posted for this edit is dropped.
    commitPending_ = false;
  } else if (CComboCell* combo = std::exchange(openCombo_, nullptr)) {
    // The combo is unbound from its cell but stays created; it hides itself when it loses focus.
    row = std::exchange(combo->row, -1);
    column = std::exchange(combo->column, -1);
    // Free text typed into a drop-down combo is used when nothing is selected.
    const int selected = combo->GetCurSel();
    if (selected >= 0)
      combo->GetLBText(selected, text);
    else
      text = combo->typedText;
    combo->ShowDropDown(FALSE);
  }
  CCellInfo* cell = CellAt(row, column);
  // Written back only when committing, the cell still exists, the text differs and AcceptCellText
  // allows it.
  if (commit && cell && text != GetItemText(row, column) && AcceptCellText(row, column, text)) {
    cell->modified = 1;
    CListCtrl::SetItemText(row, column, text);
    // Checked both before and after OnCellChanged, because the hook may change rows itself.
    KeepEmptyLastRow();
    OnCellChanged(row, column, text);
    KeepEmptyLastRow();
  }
  // Focus returns to the list after a cancel as well.
  SetFocus();
}

void CListCtrlEx::EditNextCell(bool backwards, int row, int column) {
  const int rows = GetItemCount();
  const int columns = ColumnCount();
  if (rows == 0 || columns == 0) return;
  const int cells = rows * columns;
  int position = row * columns + column;
  for (int step = 0; step < cells; ++step) {
    // Positions run row by row and wrap. With 3 rows of 4 cells, moving forward from row 2, column
    // 3 (position 11) gives 0, and moving backward adds 11, which steps back one modulo 12. The
    // start cell is tried last.
    position = (position + (backwards ? cells - 1 : 1)) % cells;
    if (!IsCellLocked(position / columns, position % columns) &&
        BeginCellEdit(position / columns, position % columns))
      return;
  }
}

BOOL CListCtrlEx::PreTranslateMessage(MSG* msg) {
  switch (msg->message) {
    case WM_KEYDOWN: {
      if (editMode_ == kNoEditing || !editing_) break;
      // Enter commits and Escape discards.
      if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
        EndCellEdit(msg->wParam == VK_RETURN);
        return TRUE;
      }
      if (msg->wParam == VK_TAB) {
        // Read before EndCellEdit, which resets them.
        const int row = openEdit_ ? openEdit_->row : openCombo_->row;
        const int column = openEdit_ ? openEdit_->column : openCombo_->column;
        EndCellEdit(true);
        // Shift+Tab moves backward.
        EditNextCell(qv::IsKeyDown(VK_SHIFT), row, column);
        return TRUE;
      }
      break;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Wheel scrolling commits later, once the scroll has been handled.
      commitPending_ = true;
      PostMessage(kMsgCommitPending);
      break;
    default:
      break;
  }
  return CMFCListCtrl::PreTranslateMessage(msg);
}
