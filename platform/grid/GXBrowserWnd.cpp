/*
 * Shows records as rows and fields as columns in a window, with column 0 as the row header and row
 * 0 as the header row. Rows map to records through rowOrder_, which is the identity where it holds
 * no entry, and columns map to fields through each column's fieldIndex. A cell's look is built
 * from the cell's own load hook, its field's style, that field's named base style and the standard
 * style. The current cell can be edited in place by a registered control shown over it, and
 * LockFocus brackets the grid's own focus moves so that OnFocus ignores them. Mouse messages go
 * through HitTest, the remembered press and mouse capture to become clicks, selections, column
 * sizing and tips, and keys go through ProcessKeys and CellOfKey to SetCurrentCell.
 */
#include "platform/grid/GXBrowserWnd.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/system/Clock.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowTree.h"

namespace {

// Selects the whole text of a control that has one to select.
bool SelectWholeText(HWND control) {
  // Only a control that answers WM_GETDLGCODE with DLGC_HASSETSEL gets EM_SETSEL. A list or a
  // button gets nothing, and the false result lets PreTranslateMessage pass the message on to it.
  if (!(qv::DialogCodeOf(control) & DLGC_HASSETSEL)) return false;
  ::SendMessage(control, EM_SETSEL, 0, -1);
  return true;
}

// The casts to short keep coordinates left of or above the client area negative. Under capture, x
// = -5 arrives as 0xFFFB and becomes -5, not 65531, so HitTest can reject it.
CPoint PointOf(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Width of column 0, the row header column; the constructor gives it to columns_[0].
constexpr int kRowHeaderWidth = 40;

}  // namespace

// Column 0 has field index -1, so no field belongs to it. Every later column comes from AddColumn
// and points at its own entry in fields_.
CGXBrowserWnd::CGXBrowserWnd() : staticControl_(this) {
  columns_.push_back({kRowHeaderWidth, -1});
  CGXStyle header;
  header.interior = ::GetSysColor(COLOR_BTNFACE);
  header.horzAlign = GXHorzAlign::center;
  // ComposeStyle reads this entry for every header cell, so it must exist before the first paint.
  namedStyles_[kHeaderStyle] = header;
}

CGXBrowserWnd::~CGXBrowserWnd() {
  // Destroys the window here when it still exists, so that no messages reach a grid that is
  // already being torn down.
  if (m_hWnd) DestroyWindow();
}

BOOL CGXBrowserWnd::CreateGrid(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // CS_DBLCLKS is needed for WindowProc to receive the double-click messages it handles. The two
  // redraw flags repaint the whole window when it is resized.
  const LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  // The id travels in the menu argument, as a child window's control id does.
  return CreateEx(exStyle, windowClass, "", style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<intptr_t>(id)));
}

void CGXBrowserWnd::Initialize() { OnInitialUpdate(); }

// Rows.

ROWCOL CGXBrowserWnd::GetDataRowCount() {
  const int32_t count = OnGetRecordCount();
  // An open-ended count gives no rows, and a negative count is treated as 0.
  return count == kOpenEndedCount ? 0 : std::max<int32_t>(count, 0);
}

ROWCOL CGXBrowserWnd::GetRowCount() {
  const int32_t count = OnGetRecordCount();
  if (count == kOpenEndedCount) return 0;
  // The append row comes after the data rows. For example, 5 records with CanAppend give 6 rows,
  // and IsAppendRow is true only for row 6.
  return std::max<int32_t>(count, 0) + (CanAppend() ? 1 : 0);
}

bool CGXBrowserWnd::IsAppendRow(ROWCOL row) { return row > 0 && row > GetDataRowCount() && row <= GetRowCount(); }

int32_t CGXBrowserWnd::GetRecordFromRow(ROWCOL row) const {
  // Slot 0 of rowOrder_ is never a row. Each later slot holds its row's record plus 1, so an entry
  // of 0 cannot be mistaken for record 0.
  if (row < 1) return -1;
  if (static_cast<size_t>(row) < rowOrder_.size()) return rowOrder_[static_cast<size_t>(row)] - 1;
  // Rows beyond the vector map to records by position. With rowOrder_ of size 3, row 7 gives
  // record 6.
  return row - 1;
}

ROWCOL CGXBrowserWnd::GetRowFromRecord(int32_t record) const {
  if (record < 0) return -1;
  // Only a record small enough to sit inside the vector is searched for. Any other record, and any
  // record that is not found, keeps the positional row record + 1.
  if (static_cast<size_t>(record) + 1 < rowOrder_.size()) {
    const auto found = std::find(rowOrder_.begin() + 1, rowOrder_.end(), record + 1);
    if (found != rowOrder_.end()) return static_cast<ROWCOL>(found - rowOrder_.begin());
  }
  return record + 1;
}

// Drops the deleted records from rowOrder_ and renumbers the rest, since every record after a
// deleted one moves down by one. For example, {0,3,1,4,2} with records {1} deleted becomes
// {0,2,1,3}: 3 and 4 each have one deleted record below them, and 2 (record 1) is dropped. Sorting
// first is what lets lower_bound count the deleted records below each entry. An empty rowOrder_
// means the identity order and needs no change.
void CGXBrowserWnd::RemoveRowOrderRecords(std::vector<int32_t> records) {
  if (rowOrder_.empty() || records.empty()) return;
  std::sort(records.begin(), records.end());
  // Slot 0 is kept as the unused placeholder.
  std::vector<int32_t> kept{0};
  kept.reserve(rowOrder_.size());
  for (size_t j = 1; j < rowOrder_.size(); ++j) {
    const int32_t record = rowOrder_[j] - 1;
    const auto below = std::lower_bound(records.begin(), records.end(), record);
    if (below != records.end() && *below == record) continue;
    kept.push_back(rowOrder_[j] - static_cast<int32_t>(below - records.begin()));
  }
  rowOrder_ = std::move(kept);
}

void CGXBrowserWnd::DeleteRows(const std::vector<CGXRange>& ranges) {
  // Only data rows are collected, so header rows and the append row in a range are skipped. Rows
  // are turned into records before rowOrder_ changes, because the mapping changes with it.
  std::vector<int32_t> records;
  const ROWCOL dataRows = GetDataRowCount();
  for (const CGXRange& range : ranges)
    for (ROWCOL row = std::max(range.top, 1); row <= std::min(range.bottom, dataRows); ++row)
      records.push_back(GetRecordFromRow(row));
  RemoveRowOrderRecords(std::move(records));
  AfterRowsRemoved();
}

void CGXBrowserWnd::AfterRowsRemoved() {
  ClearSelection();
  // After the removal the current row may lie past the last row, so it is cleared rather than left
  // pointing nowhere.
  if (currentRow_ > GetRowCount()) ClearCurrentCell();
  Redraw();
}

// Columns.

ROWCOL CGXBrowserWnd::AddColumn(int width) {
  // The new column refers to the new field by index. Moving columns later reorders columns_ but
  // never fields_, so each field keeps its header and style.
  columns_.push_back({width, static_cast<int>(fields_.size())});
  fields_.emplace_back();
  return GetColCount();
}

void CGXBrowserWnd::SetColWidth(ROWCOL col, int width) {
  // Column numbers run from 0, the row header column, to GetColCount. Anything outside that range
  // is ignored here and reads as width 0 below.
  if (col >= 0 && col <= GetColCount()) columns_[static_cast<size_t>(col)].width = width;
}

int CGXBrowserWnd::GetColWidth(ROWCOL col) const {
  return col >= 0 && col <= GetColCount() ? columns_[static_cast<size_t>(col)].width : 0;
}

void CGXBrowserWnd::MoveCols(ROWCOL from, ROWCOL to) {
  // The moved column takes its width and field index with it.
  if (from < 0 || to < 0 || from > GetColCount() || to > GetColCount() || from == to) return;
  const Column moved = columns_[static_cast<size_t>(from)];
  columns_.erase(columns_.begin() + from);
  columns_.insert(columns_.begin() + to, moved);
}

int CGXBrowserWnd::GetFieldIndex(ROWCOL col) const {
  // Gives -1 both for column 0 and for a column outside the range.
  return col >= 0 && col <= GetColCount() ? columns_[static_cast<size_t>(col)].fieldIndex : -1;
}

ROWCOL CGXBrowserWnd::GetColOfFieldIndex(int fieldIndex) const {
  // Column 0 is skipped, so asking for field -1 never finds the header column.
  for (size_t col = 1; col < columns_.size(); ++col)
    if (columns_[col].fieldIndex == fieldIndex) return static_cast<ROWCOL>(col);
  return -1;
}

CGXStyle& CGXBrowserWnd::ColumnStyle(ROWCOL col) {
  // fields_.at throws std::out_of_range for column 0 or an unknown column, because their index of
  // -1 becomes a huge size_t. Callers must pass a column from 1 to GetColCount.
  return fields_.at(static_cast<size_t>(GetFieldIndex(col))).style;
}

void CGXBrowserWnd::SetHeaderText(ROWCOL col, const CString& text) {
  fields_.at(static_cast<size_t>(GetFieldIndex(col))).header = text;
}

// Styles.

CString CGXBrowserWnd::AddBaseStyle(const CString& name, const CGXStyle& style) {
  CString unique = name;
  // Numbers the name until it is free. If "Blue" is taken, the next is "Blue #2", then "Blue #3".
  // The caller must keep the returned name, since that is the one stored.
  for (int number = 2; namedStyles_.count(unique); ++number) unique.Format("%s #%d", name.GetString(), number);
  namedStyles_[unique] = style;
  return unique;
}

CGXStyle* CGXBrowserWnd::LookupStyle(const CString& name) {
  const auto found = namedStyles_.find(name);
  return found == namedStyles_.end() ? nullptr : &found->second;
}

void CGXBrowserWnd::ComposeStyle(ROWCOL row, ROWCOL col, CGXStyle& style) {
  // Header cells take their text from the field's header (the header row only) and then the header
  // style. They never reach OnLoadCellStyle or the field styles.
  if (row == 0 || col == 0) {
    if (row == 0 && col > 0) style.value = fields_[static_cast<size_t>(GetFieldIndex(col))].header;
    style.Inherit(namedStyles_[kHeaderStyle]);
  } else {
    // Layers are applied from the most specific to the least: the cell's own attributes from
    // OnLoadCellStyle, the field's style, the base style named by the field, and finally
    // standard_.
    OnLoadCellStyle(row, col, style);
    const CGXStyle& column = fields_[static_cast<size_t>(GetFieldIndex(col))].style;
    style.Inherit(column);
    if (column.baseStyle)
      if (const CGXStyle* base = LookupStyle(*column.baseStyle)) style.Inherit(*base);
  }
  style.Inherit(standard_);
}

bool CGXBrowserWnd::IsCellEnabled(ROWCOL row, ROWCOL col) {
  // Headers, the cells outside the grid and cells whose composed style is disabled can never
  // become current.
  if (row < 1 || col < 1 || row > GetRowCount() || col > GetColCount()) return false;
  CGXStyle style;
  ComposeStyle(row, col, style);
  return style.GetEnabled();
}

// Controls.

void CGXBrowserWnd::RegisterControl(int id, std::unique_ptr<CGXControl> control) { controls_[id] = std::move(control); }

CGXControl* CGXBrowserWnd::GetRegisteredControl(int id) {
  const auto found = controls_.find(id);
  // An unregistered id falls back to the static control, so this never returns null.
  return found == controls_.end() ? &staticControl_ : found->second.get();
}

CGXControl* CGXBrowserWnd::GetControl(ROWCOL row, ROWCOL col) {
  // Headers and cells outside the grid all get the static control.
  if (row < 1 || col < 1 || col > GetColCount()) return &staticControl_;
  // A copy, so that merging the base style does not change the field's stored style. The control
  // is chosen per column. OnLoadCellStyle is not consulted here, though OnPaint draws with the
  // control named by the fully composed style.
  CGXStyle column = ColumnStyle(col);
  if (column.baseStyle)
    if (const CGXStyle* base = LookupStyle(*column.baseStyle)) column.Inherit(*base);
  return GetRegisteredControl(column.GetControlId());
}

CGXControl* CGXBrowserWnd::GetCurrentCellControl() {
  // Returns null when there is no current cell, i.e. while either index is -1.
  return currentRow_ > 0 && currentCol_ > 0 ? GetControl(currentRow_, currentCol_) : nullptr;
}

// The current cell.

bool CGXBrowserWnd::GetCurrentCell(ROWCOL& row, ROWCOL& col) const {
  // The outputs are always written, -1 included, and the result says whether they name a real
  // cell.
  row = currentRow_;
  col = currentCol_;
  return currentRow_ > 0 && currentCol_ > 0;
}

bool CGXBrowserWnd::SetCurrentCell(ROWCOL row, ROWCOL col) {
  // The target must be enabled. Choosing the same cell again succeeds without asking any hook.
  if (!IsCellEnabled(row, col)) return false;
  if (row == currentRow_ && col == currentCol_) return true;
  const ROWCOL oldRow = currentRow_;
  const ROWCOL oldCol = currentCol_;
  // Leaving is asked first: CanSelectCurrentCell with false, then the active control's
  // OnEndEditing. Any refusal leaves the old cell current, its control as it was.
  if (oldRow > 0 && oldCol > 0) {
    if (!CanSelectCurrentCell(false, row, col, oldRow, oldCol)) return false;
    if (CGXControl* control = GetCurrentCellControl(); control && control->IsActive() && !control->OnEndEditing())
      return false;
  }
  // Entering is asked only after leaving was agreed to; it is asked even when there was no current
  // cell.
  if (!CanSelectCurrentCell(true, row, col, oldRow, oldCol)) return false;
  // Hidden before the indices change, because HideCurrentControl finds the control through
  // currentRow_ and currentCol_.
  HideCurrentControl();
  RedrawRows(oldRow, oldRow);
  currentRow_ = row;
  currentCol_ = col;
  // Scrolling comes before EnterCurrentCell, so the control is shown over a cell that is in sight.
  ScrollInView(row);
  ScrollColInView(col);
  EnterCurrentCell();
  RedrawRows(row, row);
  return true;
}

bool CGXBrowserWnd::PressCell(ROWCOL row, ROWCOL col) {
  // Pressing a disabled cell only ends the editing of the current cell. The result is false when
  // its value is refused.
  if (!IsCellEnabled(row, col)) return EndEditInPlace();
  // A press on the current cell while it is not being edited starts editing it again.
  if (row == currentRow_ && col == currentCol_ && !IsEditingCurrentCell()) {
    EnterCurrentCell();
    return true;
  }
  return SetCurrentCell(row, col);
}

bool CGXBrowserWnd::EndEditInPlace() {
  // Nothing to end counts as success. When the value is refused, the control stays shown with the
  // user's text.
  if (!IsEditingCurrentCell()) return true;
  if (!TransferCurrentCell()) return false;
  HideCurrentControl();
  RedrawRows(currentRow_, currentRow_);
  return true;
}

void CGXBrowserWnd::ClearCurrentCell() {
  HideCurrentControl();
  // -1 marks the absence of a current cell. The control is hidden first, while the indices still
  // lead to it.
  currentRow_ = currentCol_ = -1;
}

void CGXBrowserWnd::EnterCurrentCell() {
  CGXControl* control = GetCurrentCellControl();
  if (!control) return;
  // Init runs for every current cell. Editing starts only when activation is onCurrentCell and the
  // control agrees in OnStartEditing.
  control->Init(currentRow_, currentCol_);
  if (activation != GXActivation::onCurrentCell || !control->OnStartEditing()) return;
  control->SetActive(true);
  control->Show();
  CWnd* window = control->GetWndPtr();
  // Focus moves to the control only while the grid or one of its children holds it, so entering a
  // cell never takes the keyboard from another window. The lock keeps OnFocus from treating the
  // grid's loss of focus as deactivation.
  if (window && window->m_hWnd && ::IsWindowVisible(window->m_hWnd) && IsOwnWindow(::GetFocus())) {
    LockFocus(true);
    ::SetFocus(window->m_hWnd);
    LockFocus(false);
    // As in a dialog's edit reached by Tab, what is typed replaces the cell's text.
    SelectWholeText(window->m_hWnd);
  }
}

void CGXBrowserWnd::HideCurrentControl() {
  CGXControl* control = GetCurrentCellControl();
  if (!control) return;
  LockFocus(true);
  // When the control or a child of it holds the focus, the focus returns to the grid before
  // hiding, so the keys keep reaching the grid.
  if (CWnd* window = control->GetWndPtr(); window && window->m_hWnd) {
    const HWND focus = ::GetFocus();
    if (focus && (focus == window->m_hWnd || ::IsChild(window->m_hWnd, focus))) ::SetFocus(m_hWnd);
  }
  control->Hide();
  control->SetActive(false);
  LockFocus(false);
}

bool CGXBrowserWnd::TransferCurrentCell() {
  // Validation, end of editing and storing run in that order, and the first refusal stops the
  // rest. Without a control there is nothing to transfer.
  CGXControl* control = GetCurrentCellControl();
  if (!control) return true;
  if (!control->OnValidate()) return false;
  if (!control->OnEndEditing()) return false;
  return control->Store();
}

bool CGXBrowserWnd::FindNextEnabledCell(bool forward, ROWCOL& row, ROWCOL& col) {
  const ROWCOL rows = GetRowCount();
  const ROWCOL cols = GetColCount();
  if (rows < 1 || cols < 1) return false;
  // Without a current cell a forward walk starts just before (1,1) and a backward one just after
  // the last cell.
  ROWCOL r = currentRow_ > 0 ? currentRow_ : (forward ? 1 : rows);
  ROWCOL c = currentRow_ > 0 ? currentCol_ : (forward ? 0 : cols + 1);
  for (;;) {
    // The walk goes along the row and wraps to the next or previous row. With 3 columns, moving
    // forward from (2,3) first tries (3,1). It ends with false once it leaves the rows.
    c += forward ? 1 : -1;
    if (c > cols) {
      c = 1;
      ++r;
    } else if (c < 1) {
      c = cols;
      --r;
    }
    if (r < 1 || r > rows) return false;
    if (IsCellEnabled(r, c)) {
      row = r;
      col = c;
      return true;
    }
  }
}

// Selection.

void CGXBrowserWnd::SelectRange(const CGXRange& range, bool add) {
  // Ctrl keeps the earlier ranges and adds the new one after them.
  if (!add) selection_.clear();
  selection_.push_back(range);
  Redraw();
}

void CGXBrowserWnd::ClearSelection() {
  if (selection_.empty()) return;
  selection_.clear();
  Redraw();
}

void CGXBrowserWnd::GetSelectedRows(std::vector<ROWCOL>& rows) {
  rows.clear();
  const ROWCOL dataRows = GetDataRowCount();
  std::set<ROWCOL> seen;
  for (const CGXRange& range : selection_) {
    // A whole-column range covers every data row. Other ranges are clipped to the data rows, so
    // the append row and header rows never count as selected rows.
    const ROWCOL top = range.wholeCols ? 1 : std::max(range.top, 1);
    const ROWCOL bottom = range.wholeCols ? dataRows : std::min(range.bottom, dataRows);
    for (ROWCOL row = top; row <= bottom; ++row)
      if (seen.insert(row).second) rows.push_back(row);
  }
}

void CGXBrowserWnd::GetSelectedCols(std::vector<ROWCOL>& cols) const {
  cols.clear();
  // Only whole-column ranges count here, each column listed once.
  for (const CGXRange& range : selection_)
    if (range.wholeCols)
      for (ROWCOL col = range.left; col <= range.right; ++col)
        if (std::find(cols.begin(), cols.end(), col) == cols.end()) cols.push_back(col);
}

bool CGXBrowserWnd::IsCellSelected(ROWCOL row, ROWCOL col) const {
  return std::any_of(selection_.begin(), selection_.end(), [&](const CGXRange& range) {
    // wholeCols marks a range that spans all rows (made by a column header), and wholeRows marks
    // one that spans all columns (made by a row header).
    const bool inRows = range.wholeCols || (row >= range.top && row <= range.bottom);
    const bool inCols = range.wholeRows || (col >= range.left && col <= range.right);
    return inRows && inCols;
  });
}

bool CGXBrowserWnd::HasWholeRowSelection() const {
  return std::any_of(selection_.begin(), selection_.end(), [](const CGXRange& range) { return range.wholeRows; });
}

// Geometry.

GXHit CGXBrowserWnd::HitTest(CPoint point, ROWCOL& row, ROWCOL& col) {
  row = col = -1;
  if (point.x < 0 || point.y < 0) return GXHit::nothing;
  // Column 0 never scrolls. The other columns are tried from leftCol_, and a point right of the
  // last one hits nothing.
  if (point.x < columns_[0].width) {
    col = 0;
  } else {
    for (ROWCOL c = leftCol_; c <= GetColCount(); ++c) {
      if (point.x < ColumnLeft(c) + GetColWidth(c)) {
        col = c;
        break;
      }
    }
  }
  if (col < 0) return GXHit::nothing;
  // The header row is rowHeight_ high, and every row below it has the same height.
  if (point.y < rowHeight_) {
    row = 0;
  } else {
    // Example: rowHeight_ 20 and topRow_ 5 give y = 45 → 5 + 25 / 20 = row 6.
    row = topRow_ + (point.y - rowHeight_) / rowHeight_;
    if (row > GetRowCount()) return GXHit::nothing;
  }
  if (row == 0) return col == 0 ? GXHit::corner : GXHit::columnHeader;
  return col == 0 ? GXHit::rowHeader : GXHit::cell;
}

int CGXBrowserWnd::ColumnLeft(ROWCOL col) const {
  // Returns the client x of a column's left edge. Columns left of leftCol_ have scrolled away and
  // get negative positions. With a 40-wide header, leftCol_ 3 and columns 1 and 2 of widths 50 and
  // 60, column 1 lies at 40 - 60 - 50 = -70.
  if (col <= 0) return 0;
  int x = columns_[0].width;
  if (col >= leftCol_) {
    for (ROWCOL c = leftCol_; c < col && c <= GetColCount(); ++c) x += GetColWidth(c);
  } else {
    for (ROWCOL c = col; c < leftCol_; ++c) x -= GetColWidth(c);
  }
  return x;
}

RECT CGXBrowserWnd::CalcRectFromRowCol(ROWCOL row, ROWCOL col) {
  const int left = ColumnLeft(col);
  // Rows above topRow_ get negative tops. With rowHeight_ 20 and topRow_ 5, row 6 starts at 20 × 2
  // = 40.
  const int top = row == 0 ? 0 : rowHeight_ * (row - topRow_ + 1);
  return {left, top, left + GetColWidth(col), top + rowHeight_};
}

void CGXBrowserWnd::SetDefaultRowHeight(int height) {
  // At least 1, because the row arithmetic divides by it.
  rowHeight_ = std::max(height, 1);
  Redraw();
}

int CGXBrowserWnd::VisibleRows() {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  // Only whole rows below the header row count, and at least one row is always reported. A client
  // 205 high with rows of 20 gives (205 - 20) / 20 = 9.
  return std::max(1, static_cast<int>((client.bottom - rowHeight_) / rowHeight_));
}

int CGXBrowserWnd::VisibleCols() {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  int count = 0;
  // Only columns that fit wholly inside the client area are counted.
  for (ROWCOL c = leftCol_; c <= GetColCount() && ColumnLeft(c) + GetColWidth(c) <= client.right; ++c) ++count;
  return std::max(1, count);
}

void CGXBrowserWnd::SetTopRow(ROWCOL row) {
  // The last row may reach the bottom but not rise above it. 100 rows with 9 visible give a top
  // row of at most 92. The control is placed again because its cell has moved.
  topRow_ = std::clamp(row, 1, std::max<ROWCOL>(1, GetRowCount() - VisibleRows() + 1));
  PlaceCurrentControl();
  Redraw();
}

ROWCOL CGXBrowserWnd::LastLeftCol() {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  ROWCOL last = std::max<ROWCOL>(GetColCount(), 1);
  // Walks back from the last column while the column before it still fits in the remaining width.
  // With a client 300 wide, a header of 40 and three columns of 100: room = 160, column 2 fits
  // leaving 60, column 1 does not, so the result is 2.
  for (int room = client.right - columns_[0].width - GetColWidth(last); last > 1 && GetColWidth(last - 1) <= room;
       --last)
    room -= GetColWidth(last - 1);
  return last;
}

void CGXBrowserWnd::SetLeftCol(ROWCOL col) {
  leftCol_ = std::clamp(col, 1, LastLeftCol());
  PlaceCurrentControl();
  Redraw();
}

void CGXBrowserWnd::ScrollInView(ROWCOL row) {
  // Scrolls only when the row is out of sight, bringing it to the top when it lies above and to
  // the bottom when it lies below.
  if (row < topRow_) {
    SetTopRow(row);
  } else if (row >= topRow_ + VisibleRows()) {
    SetTopRow(row - VisibleRows() + 1);
  }
}

void CGXBrowserWnd::ScrollColInView(ROWCOL col) {
  if (col < 1) return;
  if (col < leftCol_) {
    SetLeftCol(col);
    return;
  }
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  ROWCOL left = leftCol_;
  // The column's right edge is measured as if left were the first shown column. left moves right
  // until that edge fits, or until left reaches the column itself when the column is wider than
  // the client area.
  while (left < col && ColumnLeft(col) - (ColumnLeft(left) - columns_[0].width) + GetColWidth(col) > client.right)
    ++left;
  if (left != leftCol_) SetLeftCol(left);
}

void CGXBrowserWnd::UpdateScrollBars() {
  // Showing a scroll bar resizes the client area, which sends WM_SIZE and calls this again. The
  // flag stops that nested call.
  if (!m_hWnd || placingBars_) return;
  placingBars_ = true;
  const ROWCOL rows = GetRowCount();
  const ROWCOL cols = GetColCount();
  int width = 0;
  for (ROWCOL c = 0; c <= cols; ++c) width += GetColWidth(c);
  // Each bar takes room from the other's direction: a second pass settles both.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const DWORD style = static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
    const bool vertical = rows > VisibleRows();
    const bool horizontal = width > client.right;
    if (((style & WS_VSCROLL) != 0) != vertical) ::ShowScrollBar(m_hWnd, SB_VERT, vertical);
    if (((style & WS_HSCROLL) != 0) != horizontal) ::ShowScrollBar(m_hWnd, SB_HORZ, horizontal);
  }
  placingBars_ = false;
  const ROWCOL top = topRow_;
  const ROWCOL left = leftCol_;
  // The new client size can leave topRow_ or leftCol_ past their limits, so they are clamped
  // again. The control is moved only when one of them changed.
  topRow_ = std::clamp(topRow_, 1, std::max<ROWCOL>(1, rows - VisibleRows() + 1));
  leftCol_ = std::clamp(leftCol_, 1, LastLeftCol());
  if (top != topRow_ || left != leftCol_) PlaceCurrentControl();
  const DWORD style = static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (style & WS_VSCROLL) {
    // Bar positions are 0-based: topRow_ 1 is position 0, and the page is the number of whole rows
    // or columns in sight.
    info.nMax = rows - 1;
    info.nPage = static_cast<UINT>(VisibleRows());
    info.nPos = topRow_ - 1;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  }
  if (style & WS_HSCROLL) {
    info.nMax = cols - 1;
    info.nPage = static_cast<UINT>(VisibleCols());
    info.nPos = leftCol_ - 1;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
  }
}

void CGXBrowserWnd::OnScroll(int bar, WORD code) {
  const bool vertical = bar == SB_VERT;
  const int current = (vertical ? topRow_ : leftCol_) - 1;
  // ScrolledPosition gives the new 0-based position, or nothing for a scroll code that moves
  // nothing.
  const std::optional<int> position = qv::ScrolledPosition(m_hWnd, bar, code, current);
  if (!position || *position == current) return;
  if (vertical)
    SetTopRow(*position + 1);
  else
    SetLeftCol(*position + 1);
}

void CGXBrowserWnd::OnWheel(int delta) {
  // Notches add up, so that small steps of a fine wheel count as well.
  wheelDelta_ += delta;
  // Integer division and % both truncate toward zero. -130 gives one notch down and leaves -10
  // stored, and a negative delta moves topRow_ forward.
  const int notches = wheelDelta_ / WHEEL_DELTA;
  wheelDelta_ %= WHEEL_DELTA;
  if (notches) SetTopRow(topRow_ - notches * kWheelRows);
}

void CGXBrowserWnd::PlaceCurrentControl() {
  CGXControl* control = GetCurrentCellControl();
  // Only an active control that has a window is placed.
  CWnd* window = control && control->IsActive() ? control->GetWndPtr() : nullptr;
  if (!window || !window->m_hWnd) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const RECT cell = CalcRectFromRowCol(currentRow_, currentCol_);
  // The control is shown only when its whole cell lies in the client area. Otherwise its window is
  // hidden and the focus returns to the grid, so WM_GETDLGCODE and ProcessKeys still handle Return
  // and the arrows.
  const bool inSight = currentRow_ >= topRow_ && cell.bottom <= client.bottom && currentCol_ >= leftCol_ &&
                       cell.right <= client.right;
  LockFocus(true);
  if (inSight) {
    const bool focused = ::GetFocus() == m_hWnd;
    control->Show();
    // When the grid itself held the focus, the focus goes back to the control once the cell is in
    // sight again.
    if (focused && ::IsWindowVisible(window->m_hWnd)) ::SetFocus(window->m_hWnd);
  } else if (::IsWindowVisible(window->m_hWnd)) {
    const HWND focus = ::GetFocus();
    if (focus && (focus == window->m_hWnd || ::IsChild(window->m_hWnd, focus))) ::SetFocus(m_hWnd);
    ::ShowWindow(window->m_hWnd, SW_HIDE);
  }
  LockFocus(false);
}

void CGXBrowserWnd::RedrawRows(ROWCOL first, ROWCOL last) {
  // A negative first row, such as the -1 left when there was no current cell, draws nothing. The
  // area spans the client width and is not erased first.
  if (!m_hWnd || first < 0) return;
  RECT rect;
  ::GetClientRect(m_hWnd, &rect);
  rect.top = CalcRectFromRowCol(first, 0).top;
  rect.bottom = CalcRectFromRowCol(last, 0).bottom;
  ::InvalidateRect(m_hWnd, &rect, FALSE);
}

void CGXBrowserWnd::Redraw() {
  // Unlike RedrawRows, this erases the background as well.
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Messages.

bool CGXBrowserWnd::IsOwnWindow(HWND window) const {
  // The grid's own window and all of its descendants count as its own.
  return window && m_hWnd && (window == m_hWnd || ::IsChild(m_hWnd, window));
}

LRESULT CGXBrowserWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnButtonDown(message, static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_RBUTTONDBLCLK:
      // With CS_DBLCLKS a quick second right press arrives as a double click, so it is handled as
      // an ordinary press.
      OnButtonDown(WM_RBUTTONDOWN, static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnButtonUp(message, static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_LBUTTONDBLCLK: {
      // On a header's edge a double click presses the edge again.
      if (SizingEdgeAt(PointOf(lParam)) >= 0) {
        OnButtonDown(WM_LBUTTONDOWN, static_cast<UINT>(wParam), PointOf(lParam));
        return 0;
      }
      ROWCOL row, col;
      if (HitTest(PointOf(lParam), row, col) != GXHit::nothing)
        OnLButtonDblClkRowCol(row, col, static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    }
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(message == WM_SETFOCUS, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_KEYDOWN:
      // Keys that ProcessKeys does not use go on to the default handling.
      if (ProcessKeys(this, message, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      break;
    case WM_GETDLGCODE: {
      // Return belongs to a cell being edited also while the grid itself has the focus
      // (its control scrolled out of sight): it never goes on to the dialog.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      const bool returnInCell =
          key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && IsEditingCurrentCell();
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (returnInCell ? DLGC_WANTMESSAGE : 0);
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_SIZE:
      // Breaks instead of returning, so the default size handling runs as well.
      UpdateScrollBars();
      break;
    case WM_NOTIFY:
      // Only notifications from the grid's own tooltip window are answered here.
      if (tipWindow_ && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == tipWindow_)
        return AnswerTipText(reinterpret_cast<NMHDR*>(lParam));
      break;
    case WM_DESTROY:
      // The handle is cleared before it is destroyed, so no later message reaches a destroyed
      // window.
      if (tipWindow_) ::DestroyWindow(std::exchange(tipWindow_, nullptr));
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CGXBrowserWnd::OnPaint() {
  // The scroll bars are settled first, because they change the client area and the clamped topRow_
  // and leftCol_ that the painting reads.
  UpdateScrollBars();
  PAINTSTRUCT paint;
  const HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const ROWCOL rows = GetRowCount();
  // Where the cells end: what lies beyond is no cell and shows none.
  LONG cellsRight = 0;
  LONG cellsBottom = 0;
  // The header row is painted first, then the rows from topRow_. The ternary jumps from 0 to the
  // first row in sight, and the header column is treated the same way below.
  for (ROWCOL row = 0; row <= rows; row = row == 0 ? topRow_ : row + 1) {
    const RECT rowRect = CalcRectFromRowCol(row, 0);
    if (rowRect.top >= client.bottom) break;
    cellsBottom = rowRect.bottom;
    for (ROWCOL col = 0; col <= GetColCount(); col = col == 0 ? leftCol_ : col + 1) {
      const RECT rect = CalcRectFromRowCol(row, col);
      if (rect.left >= client.right) break;
      cellsRight = std::max(cellsRight, rect.right);
      // A column of width 0 or less is not drawn, but it still takes part in the scan.
      if (rect.right <= rect.left) continue;
      CGXStyle style;
      ComposeStyle(row, col, style);
      const bool header = row == 0 || col == 0;
      // The selection colours replace the style's colours for data cells only.
      if (!header && IsCellSelected(row, col)) {
        style.interior = ::GetSysColor(COLOR_HIGHLIGHT);
        style.textColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      CGXControl* control = header ? &staticControl_ : GetRegisteredControl(style.GetControlId());
      control->Draw(dc, rect, row, col, style);
      DrawCellFrame(dc, rect, header);
    }
  }
  // Rows and columns that are gone (fewer records, a narrower column) leave no picture.
  const HBRUSH empty = ::GetSysColorBrush(COLOR_WINDOW);
  // The strip right of the last column, down to the last painted row.
  const RECT right{cellsRight, 0, client.right, cellsBottom};
  const RECT below{0, cellsBottom, client.right, client.bottom};
  if (right.left < right.right) ::FillRect(dc, &right, empty);
  if (below.top < below.bottom) ::FillRect(dc, &below, empty);
  ::EndPaint(m_hWnd, &paint);
}

void CGXBrowserWnd::DrawCellFrame(HDC dc, const RECT& rect, bool header) {
  // Headers get a raised edge. Data cells get a one-pixel line on their right and bottom edges
  // inside their own rectangle, so neighbouring cells share a single line.
  RECT frame = rect;
  if (header) {
    ::DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    return;
  }
  const HBRUSH line = ::GetSysColorBrush(COLOR_3DSHADOW);
  const RECT right{rect.right - 1, rect.top, rect.right, rect.bottom};
  const RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
  ::FillRect(dc, &right, line);
  ::FillRect(dc, &bottom, line);
}

void CGXBrowserWnd::OnButtonDown(UINT message, UINT flags, CPoint point) {
  // The tip sees every press before anything else happens.
  TrackTip(message, flags, point);
  // A press gives the grid the focus unless the grid or its control already holds it.
  if (!IsOwnWindow(::GetFocus())) ::SetFocus(m_hWnd);
  if (message == WM_LBUTTONDOWN) {
    if (const ROWCOL edge = SizingEdgeAt(point); edge >= 0) {
      sizingCol_ = edge;
      // The pointer's distance from the edge is kept so the edge does not jump to the pointer.
      // With an edge at 200 and a press at 202 the offset is 2, and the pointer at 252 then sets
      // the width to 250 - left.
      sizingOffset_ = point.x - (ColumnLeft(edge) + GetColWidth(edge));
      ::SetCapture(m_hWnd);
      return;
    }
  }
  ROWCOL row, col;
  // Right presses are remembered too, because OnButtonUp matches each release with its press.
  pressedHit_ = HitTest(point, row, col);
  pressedRow_ = row;
  pressedCol_ = col;
  if (message != WM_LBUTTONDOWN) return;
  const bool add = (flags & MK_CONTROL) != 0;
  // Shift extends only when there is a range to extend.
  const bool extend = (flags & MK_SHIFT) != 0 && !selection_.empty();
  switch (pressedHit_) {
    case GXHit::cell: {
      POINT screen = point;
      ::ClientToScreen(m_hWnd, &screen);
      // The time and screen position let IsSecondPressOnCell recognise a quick second press that
      // lands on the control shown over the cell.
      cellPress_ = CellPress{::GetMessageTime(), screen};
      // The grid follows the mouse until the button is released, over its controls too.
      ::SetCapture(m_hWnd);
      // While the cell being edited refuses to be left, no other cell is marked.
      if (!PressCell(row, col)) break;
      if (selectionAllowed_) {
        if (extend) {
          // Shift reshapes the last range to span from the anchor to the pressed cell.
          CGXRange& last = selection_.back();
          last.bottom = std::max(row, anchorRow_);
          last.top = std::min(row, anchorRow_);
          last.right = std::max(col, anchorCol_);
          last.left = std::min(col, anchorCol_);
          Redraw();
        } else {
          anchorRow_ = row;
          anchorCol_ = col;
          SelectRange({row, col, row, col}, add);
        }
        selecting_ = true;
      }
      break;
    }
    case GXHit::columnHeader:
      // A column header selects that whole column, and a row header selects that whole row.
      if (selectionAllowed_) SelectRange({1, col, kOpenEndedCount, col, false, true}, add);
      break;
    case GXHit::rowHeader:
      if (selectionAllowed_) SelectRange({row, 1, row, GetColCount(), true, false}, add);
      break;
    default:
      break;
  }
}

ROWCOL CGXBrowserWnd::SizingEdgeAt(CPoint point) {
  // Edges are found only in the header row. The nearest right edge within kSizingReach pixels
  // wins, and the row header column's edge is included.
  if (point.y < 0 || point.y >= rowHeight_) return -1;
  ROWCOL nearest = -1;
  int distance = kSizingReach + 1;
  for (ROWCOL col = 0; col <= GetColCount(); col = col == 0 ? leftCol_ : col + 1) {
    const int edge = ColumnLeft(col) + GetColWidth(col);
    if (std::abs(point.x - edge) < distance) {
      distance = std::abs(point.x - edge);
      nearest = col;
    }
  }
  return nearest;
}

void CGXBrowserWnd::OnMouseMove(UINT flags, CPoint point) {
  TrackTip(WM_MOUSEMOVE, flags, point);
  // The sizing cursor is shown while a column is being sized or while the pointer is near an edge.
  if (sizingCol_ >= 0 || SizingEdgeAt(point) >= 0) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
  if (sizingCol_ >= 0) {
    // The width follows the pointer less the offset from the press, and is never below 1.
    SetColWidth(sizingCol_, std::max(1, point.x - sizingOffset_ - ColumnLeft(sizingCol_)));
    PlaceCurrentControl();
    Redraw();
    return;
  }
  if (!selecting_ || !(flags & MK_LBUTTON) || selection_.empty()) return;
  ROWCOL row, col;
  if (HitTest(point, row, col) != GXHit::cell) return;
  CGXRange& last = selection_.back();
  // While dragging, the last range is rebuilt between the anchor and the cell under the pointer.
  // Moves off the cells leave it as it was.
  last = {std::min(row, anchorRow_), std::min(col, anchorCol_), std::max(row, anchorRow_), std::max(col, anchorCol_)};
  Redraw();
}

void CGXBrowserWnd::OnButtonUp(UINT message, UINT flags, CPoint point) {
  TrackTip(message, flags, point);
  // Capture is released here for both sizing and selecting.
  selecting_ = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (std::exchange(sizingCol_, -1) >= 0) {
    // The press was on a header's edge: no header click.
    pressedHit_ = GXHit::nothing;
    UpdateScrollBars();
    return;
  }
  const GXHit pressed = std::exchange(pressedHit_, GXHit::nothing);
  ROWCOL row, col;
  const GXHit hit = HitTest(point, row, col);
  // It counts as a click only when the release lands on the same part, row and column as the
  // press. A drag that ends elsewhere is no click.
  if (hit == GXHit::nothing || hit != pressed || row != pressedRow_ || col != pressedCol_) return;
  if (message == WM_RBUTTONUP) {
    if (hit == GXHit::cell) OnRButtonClickedRowCol(row, col, flags, point);
    return;
  }
  if (hit == GXHit::cell) {
    OnLButtonClickedRowCol(row, col, flags, point);
  } else if (hit == GXHit::columnHeader) {
    OnClickedButtonRowCol(row, col);
  }
}

void CGXBrowserWnd::CancelMouseTracking() {
  // Forgets the press, the drag selection and any column sizing. Mouse capture is not touched.
  pressedHit_ = GXHit::nothing;
  selecting_ = false;
  sizingCol_ = -1;
}

// Tips.

void CGXBrowserWnd::EnableGridToolTips(bool enable) {
  if (!enable) {
    if (tipWindow_) ::DestroyWindow(std::exchange(tipWindow_, nullptr));
    return;
  }
  // A tooltip window needs the grid's window as its owner. tipRow_ is reset so that the next
  // pointer move adds a tool.
  if (tipWindow_ || !m_hWnd) return;
  tipWindow_ = ::CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, m_hWnd, nullptr, nullptr, nullptr);
  tipRow_ = tipCol_ = -1;
}

void CGXBrowserWnd::TrackTip(UINT message, UINT flags, CPoint point) {
  if (!tipWindow_) return;
  ROWCOL row = -1;
  ROWCOL col = -1;
  if (HitTest(point, row, col) != GXHit::cell) row = col = -1;
  // The tool changes only when the pointer moves to another cell. The old id is deleted and the
  // new tool gets a fresh id, so an earlier tool is never reused.
  if (row != tipRow_ || col != tipCol_) {
    TOOLINFO tool;
    tool.hwnd = m_hWnd;
    tool.uId = tipTool_;
    ::SendMessage(tipWindow_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    tipRow_ = row;
    tipCol_ = col;
    CGXStyle style;
    if (row > 0) ComposeStyle(row, col, style);
    // Only cells whose composed style has a tooltip attribute get a tool. Its text is asked for
    // later through the callback.
    if (row > 0 && style.userAttributes.count(kGXUserAttrToolTip)) {
      tool.uId = ++tipTool_;
      tool.rect = CalcRectFromRowCol(row, col);
      tool.lpszText = LPSTR_TEXTCALLBACK;
      ::SendMessage(tipWindow_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  // Every mouse message is relayed so the tooltip control can time its showing and hiding.
  MSG relayed{};
  relayed.hwnd = m_hWnd;
  relayed.message = message;
  relayed.wParam = flags;
  relayed.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  ::SendMessage(tipWindow_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

LRESULT CGXBrowserWnd::AnswerTipText(NMHDR* header) {
  // The style is composed again, so the tip shows the cell's text as it is now.
  if (header->code != TTN_GETDISPINFO || tipRow_ < 1) return 0;
  CGXStyle style;
  ComposeStyle(tipRow_, tipCol_, style);
  const auto tip = style.userAttributes.find(kGXUserAttrToolTip);
  // Kept in a member, because the tooltip reads the pointer after this returns.
  tipText_ = tip == style.userAttributes.end() ? CString() : tip->second;
  reinterpret_cast<NMTTDISPINFO*>(header)->lpszText = const_cast<char*>(tipText_.GetString());
  return 0;
}

void CGXBrowserWnd::OnFocus(bool gained, HWND other) {
  // A locked focus change is one the grid made itself.
  if (IsFocusLocked()) return;
  // For WM_SETFOCUS the other window lost the focus, and for WM_KILLFOCUS it gains it. The grid
  // turns active or inactive only when the focus comes from or goes to a window outside the grid.
  if (!IsOwnWindow(other) && gained != active_) {
    active_ = gained;
    OnActivateGrid(gained);
  }
  // The focus passes on to the control that edits the current cell, its text selected.
  if (const HWND shown = ShownControlWindow(); gained && shown) {
    LockFocus(true);
    ::SetFocus(shown);
    LockFocus(false);
    SelectWholeText(shown);
  }
}

HWND CGXBrowserWnd::ShownControlWindow() {
  CGXControl* control = GetCurrentCellControl();
  CWnd* window = control && control->IsActive() ? control->GetWndPtr() : nullptr;
  // Returns null unless the current control is active and its window is visible.
  return window && window->m_hWnd && ::IsWindowVisible(window->m_hWnd) ? window->m_hWnd : nullptr;
}

BOOL CGXBrowserWnd::PreTranslateMessage(MSG* msg) {
  const HWND shown = ShownControlWindow();
  // Only messages for the shown control or its children are looked at.
  if (!shown || (msg->hwnd != shown && !::IsChild(shown, msg->hwnd))) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      // Escape is left to a control that wants every key. Otherwise it undoes the edit, and when
      // nothing was changed it goes on as usual.
      if (msg->wParam == VK_ESCAPE) return !ControlWantsKey(msg) && UndoCellEdit();
      // Up, Down and Return are taken from the control except while a combo box's list is dropped
      // down, where they belong to the list.
      if ((msg->wParam != VK_UP && msg->wParam != VK_DOWN && msg->wParam != VK_RETURN) ||
          ::SendMessage(shown, CB_GETDROPPEDSTATE, 0, 0))
        return FALSE;
      if (msg->wParam == VK_RETURN) {
        ReturnInCell();
      } else {
        MoveByKey(static_cast<UINT>(msg->wParam));
      }
      return TRUE;
    case WM_LBUTTONDBLCLK:
      // A control without a text to select (a list, a button) takes the press as it is.
      return SelectWholeText(msg->hwnd);
    case WM_LBUTTONDOWN:
      // The first press reached the grid and showed the control, so this second press on the
      // control completes the double click and selects its whole text.
      if (!IsSecondPressOnCell()) return FALSE;
      // The press ends the double click begun on the cell, so a quick third one starts anew.
      qv::input::EndClickSequence();
      return SelectWholeText(msg->hwnd);
    default:
      return FALSE;
  }
}

bool CGXBrowserWnd::ControlWantsKey(MSG* msg) {
  return (qv::DialogCodeOf(msg->hwnd, msg) & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
}

bool CGXBrowserWnd::UndoCellEdit() {
  CGXControl* control = GetCurrentCellControl();
  // False when nothing was changed, so the caller lets the key go on. Re-entering the cell runs
  // Init again before the modified flag is cleared.
  if (!control || !control->GetModify()) return false;
  EnterCurrentCell();
  control->SetModify(false);
  return true;
}

bool CGXBrowserWnd::IsSecondPressOnCell() {
  // The remembered press is used at most once.
  const std::optional<CellPress> first = std::exchange(cellPress_, std::nullopt);
  POINT screen;
  ::GetCursorPos(&screen);
  // By the times the presses were made (their messages'), not read: a program busy over the
  // first press still takes a quick second one as its double click.
  return first && ::GetMessageTime() - first->time <= ::GetDoubleClickTime() &&
         std::abs(screen.x - first->screen.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(screen.y - first->screen.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Keys.

bool CGXBrowserWnd::ProcessKeys(CWnd*, UINT message, UINT key, UINT, UINT) {
  // Tab and Delete work wherever the focus lies inside the grid. The other keys work only when the
  // grid itself holds the focus, since PreTranslateMessage handles the control's own keys.
  if (message != WM_KEYDOWN) return false;
  if (key == VK_TAB) {
    // GetKeyState is negative while the key is held down.
    const bool backwards = ::GetKeyState(VK_SHIFT) < 0;
    ROWCOL row, col;
    if (FindNextEnabledCell(!backwards, row, col)) {
      SetCurrentCell(row, col);
    } else {
      // Past either end the dialog moves the focus on from the grid.
      ::SetFocus(m_hWnd);
      // WM_NEXTDLGCTL with wParam 1 moves to the previous control and with 0 to the next.
      if (const HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NEXTDLGCTL, backwards ? 1 : 0, 0);
    }
    return true;
  }
  if (key == VK_DELETE) {
    // Delete removes only whole-row ranges, and only when deleting by key is allowed and the grid
    // is not read-only.
    if (!HasWholeRowSelection() || !deleteByKey || readOnly) return false;
    std::vector<CGXRange> rows;
    for (const CGXRange& range : selection_)
      if (range.wholeRows) rows.push_back(range);
    DeleteRows(rows);
    return true;
  }
  if (::GetFocus() != m_hWnd) return false;
  if (key == VK_RETURN) {
    if (!IsEditingCurrentCell()) return false;
    ReturnInCell();
    return true;
  }
  return MoveByKey(key);
}

bool CGXBrowserWnd::MoveByKey(UINT key) {
  ROWCOL row, col;
  if (!CellOfKey(key, row, col)) return false;
  // A move that finds no cell still returns true, so the key is used up at the grid's edge.
  if (row > 0) SetCurrentCell(row, col);
  return true;
}

bool CGXBrowserWnd::IsEditingCurrentCell() {
  const CGXControl* control = GetCurrentCellControl();
  return control && control->IsActive();
}

void CGXBrowserWnd::ReturnInCell() {
  ROWCOL row, col;
  // Return moves down when an enabled cell lies below. On the last row it stores the value, keeps
  // the cell and starts editing it again.
  if (CellOfKey(VK_DOWN, row, col) && row > currentRow_) {
    SetCurrentCell(row, col);
    return;
  }
  if (!TransferCurrentCell()) return;
  ScrollInView(currentRow_);
  ScrollColInView(currentCol_);
  EnterCurrentCell();
}

bool CGXBrowserWnd::CellOfKey(UINT key, ROWCOL& row, ROWCOL& col) {
  const ROWCOL rows = GetRowCount();
  const ROWCOL cols = GetColCount();
  if (rows < 1 || cols < 1) return false;
  // Moves start from the current cell, or from (1,1) when there is none.
  row = std::max(currentRow_, 1);
  col = std::max(currentCol_, 1);
  ROWCOL rowStep = 0;
  ROWCOL colStep = 0;
  switch (key) {
    case VK_UP:
      rowStep = -1;
      break;
    case VK_DOWN:
      rowStep = 1;
      break;
    case VK_LEFT:
      colStep = -1;
      break;
    case VK_RIGHT:
      colStep = 1;
      break;
    case VK_PRIOR:
      // Page keys move by the rows in sight, clamped to the grid. From row 3 with 9 rows in sight
      // and 20 rows, the result is row 12.
      rowStep = -VisibleRows();
      break;
    case VK_NEXT:
      rowStep = VisibleRows();
      break;
    case VK_HOME:
      // Home starts just left of column 1 and walks right to the first enabled cell, and End walks
      // left from just past the last.
      col = 0;
      colStep = 1;
      break;
    case VK_END:
      col = cols + 1;
      colStep = -1;
      break;
    default:
      return false;
  }
  // Without a current cell no step is taken, so an arrow tries only (1,1).
  if (currentRow_ < 1) rowStep = colStep = 0;
  row = std::clamp(row + rowStep, 1, rows);
  col += colStep;
  // A disabled cell is passed over in the direction of a move by one; the first enabled
  // cell is the only one tried, so a cell that refuses to be left is asked once.
  const ROWCOL rowPass = colStep == 0 && (rowStep == 1 || rowStep == -1) ? rowStep : 0;
  // A page move, or a cell that is neither a single step nor a column move, gets one try: a
  // disabled target there gives no cell.
  for (; row >= 1 && row <= rows && col >= 1 && col <= cols; row += rowPass, col += colStep) {
    if (IsCellEnabled(row, col)) return true;
    if (rowPass == 0 && colStep == 0) break;
  }
  // When no enabled cell is found, -1 is returned and the result is still true, so the caller uses
  // up the key without moving.
  row = col = -1;
  return true;
}
