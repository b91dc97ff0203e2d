/*
 * Shows the records of an attached record buffer in a grid and edits them in place. Each described
 * child becomes a column whose control is hidden, wrapped and named in the column's style, and a
 * slot links the column to that control and to its buffer field. Cell styles are read from the
 * buffer on demand. Editing positions the buffer, inserting a record when needed.
 * CanSelectCurrentCell stores the cells left and entered, and CommitCell then stores the left
 * cell's value and, when the row changed, commits the record. Header clicks sort through a row
 * order, and column order and widths are kept in configuration records as "id:width" pairs.
 */
#include "controls/UITable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/MsgPipe.h"
#include "controls/HRViewRecBuf.h"
#include "controls/UIWrapper.h"
#include "forms/UICtrl.h"
#include "forms/UICtrlGroup.h"
#include "forms/UIFieldState.h"
#include "forms/UIFont.h"
#include "forms/UIGrid.h"
#include "forms/UIInputError.h"
#include "forms/UIUnitTable.h"
#include "forms/UIWnd.h"
#include "forms/UIWndKonfigParaData.h"
#include "base/ParaContainer.h"
#include "base/ZANException.h"
#include "platform/grid/GXLongOperation.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowPosition.h"

namespace {

// One commit at a time: the messages a commit sends must not start another.
bool committingCell = false;

// Sets the flag for its own lifetime, so every return path out of CommitCell clears it again.
class CommitGuard {
 public:
  CommitGuard() { committingCell = true; }
  ~CommitGuard() { committingCell = false; }
  CommitGuard(const CommitGuard&) = delete;
  CommitGuard& operator=(const CommitGuard&) = delete;
};

// The tool-tip record a column control fills: a text pointer and an 80-byte text.
struct ToolTipText {
  // When the control sets this pointer, its text is used instead of the buffer's.
  const char* text = nullptr;
  char buffer[80] = {};
};

// The pixel width of a description: its size and margins in its own font.
int DescribedWidth(const CUICtrl& description) {
  // The margins are added before conversion: a size 2000 wide with left and right margins of 100
  // gives a rectangle 2200 wide to convert. The rectangle starts at 0, so the converted right
  // minus left is the width alone.
  const CUILayout& layout = description.GetLayout();
  const CRect size = LayoutSizeRect(layout);
  const CRect margin = LayoutMarginRect(layout);
  RECT rect{0, 0, size.Width() + margin.left + margin.right, size.Height() + margin.top + margin.bottom};
  RectFromHundredths(rect);
  return rect.right - rect.left;
}

// Window class names compare without regard to case, so "Edit" and "edit" both count.
bool IsEditClass(const CUICtrl& description) { return description.GetWindowClass().CompareNoCase("EDIT") == 0; }

// Disables the cell and paints it in the system's 3D light colour; used for hidden columns, null
// values and read-only fields.
void ReadOnlyLook(CGXStyle& style) {
  style.enabled = false;
  style.interior = ::GetSysColor(COLOR_3DLIGHT);
}

}  // namespace

CUITable::CUITable() = default;

// Destroying the window first lets WM_NCDESTROY detach the buffer through WindowProc; the second
// DetachBuffer covers a table that never had a window, and it does nothing once buffer_ is null.
CUITable::~CUITable() {
  if (m_hWnd) DestroyWindow();
  DetachBuffer();
}

CUIWnd* CUITable::CreateUIObject() { return new CUITable; }

// The buffer's back pointer is cleared only while it still names this table, so a buffer already
// attached to another table keeps that one.
void CUITable::DetachBuffer() {
  if (buffer_ && buffer_->GetTable() == this) buffer_->AttachTable(nullptr);
  buffer_ = nullptr;
}

LRESULT CUITable::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Buffers outlive tables: a destroyed table is no longer theirs.
  if (message == WM_NCDESTROY) DetachBuffer();
  return CUIWndOf<CGXBrowserWnd>::WindowProc(message, wParam, lParam);
}

// The layout rectangle with margins is converted to pixels and WS_CHILD is always added. When
// creation fails the answer is -1; otherwise the current cell goes to the first cell when the
// buffer has records and is cleared when it has none.
int CUITable::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  RECT rect;
  GetRectWithMargins(description.GetLayout(), rect);
  RectFromHundredths(rect);
  if (!CreateGrid(description.GetExStyle(), description.GetStyle() | WS_CHILD, rect, cmd.parentWnd,
                  static_cast<UINT>(description.GetCtrlId())))
    return -1;
  Initialize();
  if (buffer_ && buffer_->GetRecordCount() >= 1) {
    MoveToFirstCell();
  } else {
    ClearCurrentCell();
  }
  return 0;
}

// Cells are activated when they become current. rowHeight_, which AddColumn raises to the tallest
// control, is applied only after the description's children have been dispatched.
void CUITable::OnInitialUpdate() {
  activation = GXActivation::onCurrentCell;
  if (CUICtrl* description = GetDescription()) {
    CUICreateChildrenCmd children(description);
    DispatchCmd(*this, children);
    const CUILayout& layout = description->GetLayout();
    LOGFONT font;
    // The font is used only when GetObject fills the whole LOGFONT; the standard style and the
    // header style both get it.
    if (::GetObject(GetUIFont(layout.fontFace, layout.fontSize), sizeof font, &font) == sizeof font) {
      StandardStyle().font = font;
      LookupStyle(kHeaderStyle)->font = font;
    }
  }
  if (rowHeight_ > 0) SetDefaultRowHeight(rowHeight_);
  // Cell tips, which may span several lines.
  EnableGridToolTips();
  ::SendMessage(GetToolTipWindow(), TTM_SETMAXTIPWIDTH, 0, 0x7FFF);
}

void CUITable::AddColumn(CUICreatePara& para) {
  const CUICtrl& description = *para.description;
  const int width = DescribedWidth(description);
  // The row-header description adds no column and no slot; its width only sizes column 0.
  if (description.GetCtrlId() == kRowHeaderCtrlId) {
    SetColWidth(0, width);
    return;
  }
  CUIWnd* control = para.created;
  CWnd* window = control ? control->GetCWnd() : nullptr;
  const ROWCOL col = CGXBrowserWnd::AddColumn(width);
  SetHeaderText(col, description.GetText());
  // The first data column starts the row height at the grid's default.
  if (rowHeight_ == 0) rowHeight_ = GetDefaultRowHeight();
  CGXStyle style;
  const bool edit = IsEditClass(description);
  // Text wraps only for a multiline edit control.
  style.wrapText = edit && (description.GetStyle() & ES_MULTILINE);
  // Right alignment comes from WS_EX_RIGHT on any control or from ES_RIGHT on an edit control;
  // anything else is left aligned.
  style.horzAlign = (description.GetExStyle() & WS_EX_RIGHT) || (edit && (description.GetStyle() & ES_RIGHT))
                        ? GXHorzAlign::right
                        : GXHorzAlign::left;
  CUIWrapper* wrapper = nullptr;
  // A control with a window is hidden, loses its tab stop and border, and is registered through a
  // wrapper under col + kWrapperIdBase. The column's style names that id.
  if (window && window->m_hWnd) {
    RECT rect;
    ::GetWindowRect(window->m_hWnd, &rect);
    rowHeight_ = std::max(rowHeight_, static_cast<int>(rect.bottom - rect.top));
    ::ShowWindow(window->m_hWnd, SW_HIDE);
    control->SetUIFlags(kUIWantsTab);
    ::SetWindowLong(window->m_hWnd, GWL_STYLE,
                    static_cast<LONG>(::GetWindowLong(window->m_hWnd, GWL_STYLE) & ~(WS_TABSTOP | WS_BORDER)));
    auto owned = std::make_unique<CUIWrapper>(this, window);
    wrapper = owned.get();
    RegisterControl(col + kWrapperIdBase, std::move(owned));
    style.controlId = col + kWrapperIdBase;
  }
  // A slot is pushed for every data column, even one whose wrapper or control is null, so slot
  // positions follow the field indices that GetColumnSlot maps columns to.
  slots_.push_back({wrapper, control, description.GetCtrlId()});
  // Captions repeat or are empty: every column gets a base style of its own.
  ColumnStyle(col).baseStyle = AddBaseStyle(description.GetText(), style);
}

// Answers -1 when no slot has the field id; RestoreColumnLayout skips such entries through its
// source < 0 test.
ROWCOL CUITable::GetColOfFieldId(int32_t fieldId) const {
  for (size_t index = 0; index < slots_.size(); ++index)
    if (slots_[index].fieldId == fieldId) return GetColOfFieldIndex(static_cast<int>(index));
  return -1;
}

// Null when GetFieldIndex gives a negative index or one at or past the number of slots.
CUITable::ColumnSlot* CUITable::GetColumnSlot(ROWCOL col) {
  const int index = GetFieldIndex(col);
  return index >= 0 && static_cast<size_t>(index) < slots_.size() ? &slots_[static_cast<size_t>(index)] : nullptr;
}

// Binding and the buffer's requests.

void CUITable::SetRecordBuffer(CUIRecordBuffer* buffer) {
  // Setting the same buffer again keeps it attached and only repositions; a different one detaches
  // the old buffer first. A null buffer leaves the table unbound.
  if (buffer_ != buffer) DetachBuffer();
  buffer_ = buffer;
  if (!buffer_) return;
  buffer_->AttachTable(this);
  // Without a window the buffer is only attached; PrepareCreate does the positioning later.
  if (!m_hWnd) return;
  ClearCurrentCell();
  if (buffer_->GetRecordCount() <= 0) return;
  SetTopRow(1);
  MoveToFirstCell();
}

// Takes the first column in row 1 that SetCurrentCell accepts; when every column refuses, there is
// no current cell.
void CUITable::MoveToFirstCell() {
  for (ROWCOL col = 1; col <= GetColCount(); ++col)
    if (SetCurrentCell(1, col)) return;
}

// Redraw stays off while the row order, the last sort columns, the selection and the current cell
// are cleared. Because the columns are forgotten, the next header click sorts afresh instead of
// reversing. The result is that of InvalidateRect.
int CUITable::Reload() {
  SendMessage(WM_SETREDRAW, FALSE);
  RowOrder().clear();
  lastSortColumns_.clear();
  ClearSelection();
  ClearCurrentCell();
  if (buffer_ && buffer_->GetRecordCount() > 0) {
    SetTopRow(1);
    MoveToFirstCell();
  }
  SendMessage(WM_SETREDRAW, TRUE);
  return ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CUITable::Invalidate() { ::InvalidateRect(m_hWnd, nullptr, TRUE); }

void CUITable::RedrawRecords(int32_t first, int32_t last) {
  // The max keeps the range in order: records mapped to rows 6 and 4 redraw rows 6 to 6.
  RedrawRows(GetRowFromRecord(first), std::max(GetRowFromRecord(first), GetRowFromRecord(last)));
}

// The whole row of the record is redrawn; the column is ignored.
void CUITable::RedrawCell(int32_t record, int32_t) { RedrawRecords(record, record); }

// The grid's hooks.

int32_t CUITable::OnGetRecordCount() { return buffer_ ? buffer_->GetRecordCount() : kOpenEndedCount; }

// The grid's own answer must allow appending, and a bound buffer must allow it too.
bool CUITable::CanAppend() {
  const bool allowed = CGXBrowserWnd::CanAppend();
  return buffer_ ? allowed && buffer_->CanAppend() : allowed;
}

bool CUITable::OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) {
  // False for header cells, for no window, no buffer or no slot, which leaves the cell to the
  // grid's defaults.
  if (!m_hWnd || row == 0 || col == 0 || !buffer_) return false;
  ColumnSlot* slot = GetColumnSlot(col);
  if (!slot) return false;
  // A hidden column is never read.
  if (GetColWidth(col) <= 9) {
    style.value.emplace();
    ReadOnlyLook(style);
    return true;
  }
  // A row whose record cannot be positioned gets an empty value without the read-only look.
  if (buffer_->SetCurrentRecord(GetRecordFromRow(row)) != 0) {
    style.value.emplace();
    return true;
  }
  CFeldInhalt value;
  // Any nonzero answer from GetValue shows the literal "<NULL>", greyed and disabled.
  if (buffer_->GetValue(slot->fieldId, value) != 0) {
    style.value = CString("<NULL>");
    ReadOnlyLook(style);
    return true;
  }
  CString text("NO CONTROL");
  HWND window = nullptr;
  if (slot->control) {
    slot->control->FormatValue(value, text);
    window = slot->control->GetSafeHwnd();
  }
  style.value = text;
  if (window) {
    ToolTipText tip;
    // Registered once; the control gets pointers to the value and to the tip record and answers
    // nonzero when it supplies a tip.
    static const UINT toolTipMessage = ::RegisterWindowMessage("_ZAN_GetToolTipText");
    if (::SendMessage(window, toolTipMessage, reinterpret_cast<WPARAM>(&value), reinterpret_cast<LPARAM>(&tip))) {
      // The text up to its first zero, never beyond the 80 bytes.
      const std::string_view own(tip.buffer, strnlen(tip.buffer, sizeof tip.buffer));
      style.userAttributes[kGXUserAttrToolTip] = tip.text ? CString(tip.text) : CString(own);
    }
  }
  if (TestUIFlags(kUIColorByValue)) style.textColor = GetStateTextColor(value.GetStatus());
  bool readOnly = false;
  // Access 1 means read-only. For -1 the control window decides: it is read-only when disabled, or
  // when it is an edit control with ES_READONLY. Without a window, and for any other access value,
  // the cell stays editable.
  switch (buffer_->GetFieldAccess(slot->fieldId)) {
    case 1:
      readOnly = true;
      break;
    case -1:
      if (window) {
        const DWORD windowStyle = static_cast<DWORD>(::GetWindowLong(window, GWL_STYLE));
        const CUICtrl* description = slot->control->GetDescription();
        readOnly = (windowStyle & WS_DISABLED) ||
                   (description && IsEditClass(*description) && (windowStyle & ES_READONLY));
      }
      break;
    default:
      break;
  }
  if (readOnly) ReadOnlyLook(style);
  return true;
}

// Positions the buffer on the row's record, or inserts one there and positions again, then begins
// the edit and reads the field. A positive GetValue answer still counts as success. On any failure
// the control gets an empty value and false refuses the edit. The control's modified flag is
// cleared, so only later typing makes CommitCell store it.
bool CUITable::OnStartEditing(ROWCOL row, ROWCOL col) {
  if (!buffer_ || row == 0 || col == 0) return false;
  ColumnSlot* slot = GetColumnSlot(col);
  const int32_t record = GetRecordFromRow(row);
  CFeldInhalt value;
  bool ok = true;
  if (buffer_->SetCurrentRecord(record) != 0) {
    ok = buffer_->InsertRecord(record) == 0 && buffer_->SetCurrentRecord(record) == 0;
    // A row made for the edit changes the table; entering a cell of a row alone does not.
    if (ok) SetUIFlags(kUIModified);
  }
  if (ok) ok = buffer_->BeginEdit(record) == 0;
  if (ok && slot) ok = buffer_->GetValue(slot->fieldId, value) >= 0;
  if (!ok) value = CFeldInhalt();
  if (slot && slot->control) {
    slot->control->SetFieldValue(value);
    slot->control->ClearUIFlags(kUIModified);
  }
  return ok;
}

// A negative CommitCell answer keeps the cell in editing, so a refused value is not left behind.
bool CUITable::OnEndEditing(ROWCOL, ROWCOL) { return CommitCell() >= 0; }

bool CUITable::CanSelectCurrentCell(bool select, ROWCOL newRow, ROWCOL newCol, ROWCOL oldRow, ROWCOL oldCol) {
  // The cell being left and the cell being entered are stored for CommitCell, which stores the
  // left cell's value and commits the record only when the entered row differs.
  if (!select) {
    leftRow_ = oldRow;
    leftCol_ = oldCol;
    enteredRow_ = newRow;
    enteredCol_ = newCol;
  }
  const bool answer = CGXBrowserWnd::CanSelectCurrentCell(select, newRow, newCol, oldRow, oldCol);
  // Once a cell is selected, the buffer's active record follows the new row.
  if (select && buffer_) buffer_->SetActiveRecord(GetRecordFromRow(newRow));
  return answer;
}

void CUITable::OnActivateGrid(bool active) {
  ROWCOL row, col;
  // Runs only on activation with a bound buffer and a current cell; a negative record is skipped.
  if (!active || !buffer_ || !GetCurrentCell(row, col)) return;
  const int32_t record = GetRecordFromRow(row);
  if (record >= 0 && buffer_->SetCurrentRecord(record) == 0) buffer_->BeginEdit(record);
}

bool CUITable::TransferCurrentCell() {
  ROWCOL row, col;
  GetCurrentCell(row, col);
  // With left and entered set to the same cell, CommitCell stores the cell's value but never
  // commits the record, because enteredRow_ equals leftRow_.
  leftRow_ = enteredRow_ = row;
  leftCol_ = enteredCol_ = col;
  return CUIWndOf<CGXBrowserWnd>::TransferCurrentCell();
}

int CUITable::CommitCell() {
  // A commit started by the messages of a running commit returns 0 at once.
  if (committingCell) return 0;
  const CommitGuard guard;
  if (!buffer_) return 0;
  const int32_t record = GetRecordFromRow(leftRow_);
  ColumnSlot* slot = GetColumnSlot(leftCol_);
  // The value is stored only when the left row is the record being edited and its control is
  // modified or marked as a return field.
  if (record >= 0 && record == buffer_->GetEditRecord() && slot && slot->control &&
      slot->control->TestUIFlags(kUIModified | kUIReturnField)) {
    // The control first flushes its own pending items; -1 stops the commit.
    CZANCmd_FlushDirtyItems flush;
    DispatchCmd(*slot->control, flush);
    if (flush.GetResult() == -1) return -1;
    CFeldInhalt value;
    if (slot->control->GetFieldValue(value) < 0) {
      ReportCellInputError(*slot);
      return -1;
    }
    // The flush may have ended the edit, so the value is stored only while a record is still being
    // edited. The error text is cleared first, so any text found after a refusal comes from this
    // store.
    if (buffer_->GetEditRecord() != CUIRecordBuffer::kNoRecord) {
      SetInputErrorText("");
      const int stored = buffer_->SetValue(slot->fieldId, value);
      if (stored < 0) {
        // A refused value keeps the control's text and flags, so leaving the cell
        // offers it again until it is corrected.
        if (!GetInputErrorText().IsEmpty()) ReportCellInputError(*slot);
        return stored;
      }
      // The change is the table's now: the form asks before it discards it.
      slot->control->ClearUIFlags(kUIModified | kUIDirty);
      SetUIFlags(kUIModified);
      // A positive store answer is returned as it is, skipping the record commit and the redraw.
      if (stored != 0) return stored;
    }
  }
  int result = 0;
  // enteredRow_ of -1 means no cell was entered. The record is committed, flagged as modified when
  // the table is, only when another row is entered. The flush message then goes to all
  // descendants, even when no record was being edited.
  if (enteredRow_ != -1 && enteredRow_ != leftRow_ && record >= 0) {
    if (buffer_->GetEditRecord() != CUIRecordBuffer::kNoRecord) {
      result = buffer_->CommitEdit(record, TestUIFlags(kUIModified) ? 1 : 0);
      if (result < 0) return result;
    }
    static const UINT flushMessage = ::RegisterWindowMessage("zanFlush");
    SendMessageToDescendants(flushMessage, 0, 0);
  }
  // The left row and the last row are redrawn.
  RedrawRows(leftRow_, leftRow_);
  RedrawRows(GetRowCount(), GetRowCount());
  return result;
}

// The message pairs the control's description with the current input error text; the focus goes
// back only to a visible control.
void CUITable::ReportCellInputError(const ColumnSlot& slot) {
  CTMsgPipeHandler::GetCurrent().Error(
      "%s", NamedInputError(slot.control->GetDescription(), GetInputErrorText()).GetString());
  // The box gives the focus back to its owner dialog, not to the cell being corrected; as
  // after a field's input error, the cell's text is selected, so the next typing replaces it.
  CWnd* window = slot.control->GetCWnd();
  if (window && window->m_hWnd && ::IsWindowVisible(window->m_hWnd)) FocusAndSelect(window->m_hWnd, TRUE);
}

void CUITable::DeleteRows(const std::vector<CGXRange>& ranges) {
  if (!buffer_ || !buffer_->CanDelete()) return;
  std::vector<int32_t> records;
  const ROWCOL dataRows = GetDataRowCount();
  // Ranges are clipped to rows 1 to the data row count. For example, ranges 0–3 and 2–5 over 4
  // data rows give rows 1–4 and 2–4, whose records are sorted largest first and stripped of
  // duplicates.
  for (const CGXRange& range : ranges)
    for (ROWCOL row = std::max(range.top, 1); row <= std::min(range.bottom, dataRows); ++row)
      records.push_back(GetRecordFromRow(row));
  // Largest first, so that no deletion renumbers a record still to be deleted.
  std::sort(records.begin(), records.end(), std::greater<>());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  std::vector<int32_t> deleted;
  for (int32_t record : records)
    if (buffer_->DeleteRecord(record) == 0) deleted.push_back(record);
  if (!deleted.empty()) SetUIFlags(kUIModified);
  RemoveRowOrderRecords(std::move(deleted));
  AfterRowsRemoved();
}

// Mouse.

bool CUITable::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint) {
  // The click counts as handled only when the buffer's OnCellClick answers nonzero.
  const ColumnSlot* slot = GetColumnSlot(col);
  if (!buffer_ || !slot) return false;
  return buffer_->OnCellClick(GetRecordFromRow(row), slot->fieldId, flags) != 0;
}

bool CUITable::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) {
  const ColumnSlot* slot = GetColumnSlot(col);
  if (!buffer_ || !slot) return false;
  // One gesture, one menu: the control's own menu only when the buffer showed none.
  if (buffer_->OnCellRightClick(GetRecordFromRow(row), slot->fieldId, flags) != 0) return true;
  // The cell is made current and its control loaded. The point is converted to screen coordinates
  // and the grid's mode is cancelled before the control gets WM_CONTEXTMENU. True is returned even
  // when no control could be activated.
  if (CWnd* window = ActivateCellControl(row, col, true)) {
    ::ClientToScreen(m_hWnd, &point);
    SendMessage(WM_CANCELMODE);
    ::SendMessage(window->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window->m_hWnd),
                  MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  }
  return true;
}

bool CUITable::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) {
  // A double click on a header with a column acts as a header button click, which sorts.
  if (row == 0) {
    if (col > 0) OnClickedButtonRowCol(row, col);
    return col > 0;
  }
  // Only the control that edits the cell, shown over it, takes the double click where it
  // was made: a control left hidden (the cell cannot be edited) would open its list away
  // from the cell, and a choice there would change nothing. The append row is not entered,
  // which would insert a record.
  if (!IsAppendRow(row) && IsCellEnabled(row, col)) SetCurrentCell(row, col);
  ROWCOL currentRow, currentCol;
  const HWND shown = ShownControlWindow();
  // The point is mapped into the shown control's coordinates. Otherwise the buffer gets the double
  // click and false lets the grid handle it too.
  if (shown && GetCurrentCell(currentRow, currentCol) && currentRow == row && currentCol == col) {
    SendMessage(WM_CANCELMODE);
    ::MapWindowPoints(m_hWnd, shown, &point, 1);
    ::SendMessage(shown, WM_LBUTTONDBLCLK, flags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    return true;
  }
  if (const ColumnSlot* slot = GetColumnSlot(col); buffer_ && slot)
    buffer_->OnCellDoubleClick(GetRecordFromRow(row), slot->fieldId, flags);
  return false;
}

void CUITable::OnClickedButtonRowCol(ROWCOL row, ROWCOL col) {
  // Sorts by the selected columns, or by the clicked column alone when none is selected.
  if (row != 0 || col < 1) return;
  std::vector<ROWCOL> columns;
  GetSelectedCols(columns);
  if (columns.empty()) columns.push_back(col);
  SortRows(columns);
  Redraw();
}

// Loads the cell's field value into its control and returns the control window, or null when there
// is no slot, control, buffer, window or record.
CWnd* CUITable::ActivateCellControl(ROWCOL row, ROWCOL col, bool makeCurrent) {
  const ColumnSlot* slot = GetColumnSlot(col);
  if (!slot || !slot->control || !buffer_) return nullptr;
  CWnd* window = slot->control->GetCWnd();
  // A row without a record (the append row) has nothing to show and is not entered,
  // which would insert a record.
  if (!window || !window->m_hWnd || buffer_->SetCurrentRecord(GetRecordFromRow(row)) != 0) return nullptr;
  if (makeCurrent && IsCellEnabled(row, col)) SetCurrentCell(row, col);
  // Positioned again, because making the cell current runs this table's hooks, which move the
  // buffer.
  if (buffer_->SetCurrentRecord(GetRecordFromRow(row)) != 0) return nullptr;
  CFeldInhalt value;
  buffer_->GetValue(slot->fieldId, value);
  slot->control->SetFieldValue(value);
  return window;
}

// Null unless the point hits a cell, and an enabled one when checkEnabled is set. Activating first
// commits whatever record is being edited, without the modified flag, and begins editing the hit
// record.
CWnd* CUITable::ActivateCellAt(CPoint point, bool activate, bool checkEnabled) {
  ROWCOL row, col;
  if (HitTest(point, row, col) != GXHit::cell) return nullptr;
  if (checkEnabled && !IsCellEnabled(row, col)) return nullptr;
  const int32_t record = GetRecordFromRow(row);
  if (activate && record >= 0 && buffer_) {
    buffer_->CommitEdit(buffer_->GetEditRecord(), 0);
    buffer_->BeginEdit(record);
  }
  return ActivateCellControl(row, col, activate);
}

// False when no enabled cell follows; the current cell moves only when makeCurrent is set.
bool CUITable::NextEditableCell(bool makeCurrent) {
  ROWCOL row, col;
  if (!FindNextEnabledCell(true, row, col)) return false;
  if (makeCurrent) SetCurrentCell(row, col);
  return true;
}

// The same search backwards.
bool CUITable::PreviousEditableCell(bool makeCurrent) {
  ROWCOL row, col;
  if (!FindNextEnabledCell(false, row, col)) return false;
  if (makeCurrent) SetCurrentCell(row, col);
  return true;
}

// Sorting.

namespace {

// The comparable form of a sort key: upper case (1252 tables) with Ä, Ö, Ü and ß written
// out, so that equal texts stay equal whatever their spelling, and "*" a plain character.
std::string Collatable(std::string_view key) {
  // For example "straße" becomes "STRASSE". The reserve leaves room for a few expansions.
  std::string out;
  out.reserve(key.size() + 8);
  for (const char c : key) {
    switch (static_cast<unsigned char>(qv::ToUpper1252(static_cast<unsigned char>(c)))) {
      case 0xC4:
        out += "AE";
        break;
      case 0xD6:
        out += "OE";
        break;
      case 0xDC:
        out += "UE";
        break;
      case 0xDF:
        out += "SS";
        break;
      default:
        // Every other character keeps its 1252 upper-case form.
        out += static_cast<char>(qv::ToUpper1252(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

// The record number breaks ties between equal keys.
struct SortEntry {
  std::string key;
  int32_t record;
};

}  // namespace

// Each column's text is followed by a space. A record that cannot be positioned answers true with
// an empty key, so it sorts first. Columns without a slot are skipped.
bool CUITable::BuildSortKey(int32_t record, std::string& key, const std::vector<ROWCOL>& columns) {
  key.clear();
  if (!buffer_ || buffer_->SetCurrentRecord(record) != 0) return true;
  for (const ROWCOL col : columns) {
    const ColumnSlot* slot = GetColumnSlot(col);
    if (!slot) continue;
    CFeldInhalt value;
    buffer_->GetValue(slot->fieldId, value);
    CString text;
    if (slot->control) {
      slot->control->FormatSortKey(value, text);
    } else {
      text = value.GetText();
    }
    // The key with this text and its space must stay under 512: a key of 500 plus a text of 11
    // reaches 512, reports the error and aborts the sort.
    if (key.size() + static_cast<size_t>(text.GetLength()) + 1 >= 512) {
      CTMsgPipeHandler::GetCurrent().Error("%s", "Sortkey has too much characters!");
      return false;
    }
    key.append(text.GetString(), static_cast<size_t>(text.GetLength()));
    key += ' ';
  }
  return true;
}

void CUITable::SortRows(const std::vector<ROWCOL>& columns) {
  if (!buffer_) return;
  std::vector<int32_t>& order = RowOrder();
  // Sorting the same columns again reverses the order after element 0, which stays in place.
  if (columns == lastSortColumns_ && !order.empty()) {
    std::reverse(order.begin() + 1, order.end());
    return;
  }
  // Cancelling the operation, or a failed key, returns with the previous order untouched.
  CGXLongOperation operation({"Sortiere ...", "Soll die Sortierung beendet werden ?", true, 200, 100});
  try {
    const int32_t count = buffer_->GetRecordCount();
    std::vector<SortEntry> entries;
    entries.reserve(static_cast<size_t>(std::max(count, 0)));
    std::string key;
    for (int32_t record = 0; record < count; ++record) {
      if (!BuildSortKey(record, key, columns)) return;
      entries.push_back({Collatable(key), record});
      if (!operation.DoMessages()) return;
    }
    // Ties go by record number, so equal keys keep their record order.
    std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
      return a.key != b.key ? a.key < b.key : a.record < b.record;
    });
    // Element 0 is 0, and every other element is a record number plus one.
    std::vector<int32_t> sorted{0};
    sorted.reserve(entries.size() + 1);
    for (const SortEntry& entry : entries) sorted.push_back(entry.record + 1);
    order = std::move(sorted);
  } catch (const std::bad_alloc&) {
    CTMsgPipeHandler::GetCurrent().Error("%s", "Not enough memory");
    return;
  }
  // Remembered only now: a failed sort leaves the previous order and columns.
  lastSortColumns_ = columns;
}

// Column layout.

CString CUITable::ColumnLayoutText() {
  // Builds "id:width" pairs joined by commas, in column order. Column 0 uses kRowHeaderLayoutId, a
  // column without a slot uses 0, and every width is at least 1.
  CString text;
  for (ROWCOL col = 0; col <= GetColCount(); ++col) {
    const ColumnSlot* slot = col == 0 ? nullptr : GetColumnSlot(col);
    CString pair;
    pair.Format("%d:%d", col == 0 ? kRowHeaderLayoutId : (slot ? slot->fieldId : 0), std::max(GetColWidth(col), 1));
    if (col > 0) text += ",";
    text += pair;
  }
  return text;
}

// Each valid pair moves the named column to the next target position and sets its width, so the
// text's order becomes the column order. For example, a row-header pair, then field 12, then field
// 7 leaves 12 at column 1 and 7 at column 2.
void CUITable::RestoreColumnLayout(const CString& text) {
  SendMessage(WM_SETREDRAW, FALSE);
  ROWCOL target = 0;
  std::string_view rest(text.GetString(), static_cast<size_t>(text.GetLength()));
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    int64_t id = 0;
    int64_t width = 0;
    const qv::ScanResult first = qv::ScanInteger(pair, id);
    // Pairs without a number, a colon and a width, and unknown fields, are skipped without
    // advancing the target.
    if (!first.ok || first.end >= pair.size() || pair[first.end] != ':') continue;
    if (!qv::ScanInteger(pair.substr(first.end + 1), width).ok) continue;
    const ROWCOL source = id == kRowHeaderLayoutId ? 0 : GetColOfFieldId(static_cast<int32_t>(id));
    if (source < 0) continue;
    if (source != target) MoveCols(source, target);
    // A stored width of 0 becomes 1.
    SetColWidth(target, width == 0 ? 1 : static_cast<int>(width));
    ++target;
  }
  SendMessage(WM_SETREDRAW, TRUE);
  Redraw();
}

// Commands.

void CUITable::OnFlushDirtyItems(CZANCmd& cmd) {
  // The typed value reaches the buffer before the record is written.
  if (!TransferCurrentCell()) {
    // A refused cell value fails the flush before any record is written.
    cmd.SetResult(-1);
    return;
  }
  int written = 0;
  if (buffer_ && buffer_->GetEditRecord() != CUIRecordBuffer::kNoRecord)
    written = buffer_->CommitEdit(buffer_->GetEditRecord(), TestUIFlags(kUIModified) ? 1 : 0);
  // A write answers 0 or more when it succeeded.
  cmd.SetResult(written < 0 ? -1 : 0);
}

namespace {

// The configuration record a store or restore command carries, or null.
CUIWndKonfigParaData* KonfigRecord(const CZANCmd& cmd) {
  // The container's data must be a CUIWndKonfigParaData; other data gives null, and so does a
  // CZANException from GetData.
  const auto& konfig = static_cast<const CZANCmd_UIWndKonfig&>(cmd);
  if (!konfig.container) return nullptr;
  try {
    return dynamic_cast<CUIWndKonfigParaData*>(&konfig.container->GetData());
  } catch (const CZANException&) {
    return nullptr;
  }
}

}  // namespace

void CUITable::OnCmd(CZANCmd& cmd) {
  // A command already handled goes neither here nor to the base class.
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdRestoreKonfig:
      if (CUIWndKonfigParaData* record = KonfigRecord(cmd)) {
        CString text;
        // An answer of 0 means the entry for this window's key exists.
        if (record->GetEntry(GetKonfigKey(), text) == 0) RestoreColumnLayout(text);
      }
      break;
    case kCmdStoreKonfig:
      if (CUIWndKonfigParaData* record = KonfigRecord(cmd)) record->SetEntry(GetKonfigKey(), ColumnLayoutText());
      break;
    case kCmdAfterCreateChild:
      AddColumn(static_cast<CUICreatePara&>(cmd));
      // In design mode a table without a buffer gets a sample buffer, handed to KeepObject, so its
      // columns show rows.
      if ((GetGlobalUIFlags() & kUIGlobalDesignMode) && !buffer_) {
        auto* sample = new HRViewRecBuf;
        KeepObject(sample);
        SetRecordBuffer(sample);
      }
      break;
    case kCmdFlushDirtyItems:
      // Flush and size commands answer here and skip the base class.
      OnFlushDirtyItems(cmd);
      return;
    case kCmdSize:
      cmd.SetResult(0);
      return;
    case kNotifyModifyComplete: {
      ROWCOL row, col;
      GetCurrentCell(row, col);
      // The current cell becomes the cell to commit.
      leftRow_ = row;
      leftCol_ = col;
      // A refused cell was reported while it was committed; the form's exchange of the
      // same control would report it a second time.
      if (CommitCell() < 0) {
        cmd.SetResult(-1);
        return;
      }
      break;
    }
    case kCmdKeyFromCol: {
      auto& key = static_cast<CZANCmd_KeyFromCol&>(cmd);
      // Keys typed into a column's control are processed by the grid.
      ProcessKeys(key.control, key.message, key.key, key.repeat, key.keyFlags);
      break;
    }
    default:
      break;
  }
  // Every other command, and those handled above without returning, also reach the base class.
  CUIWndOf<CGXBrowserWnd>::OnCmd(cmd);
}
