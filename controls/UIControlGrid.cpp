/*
 * Implements the grid of controls and its cell wrapper for each column. OnInitialUpdate has the
 * described children created, and each created child comes back through kCmdAfterCreateChild to
 * AddColumn, which hides the control and registers a CUIGridWrapper for its column. The wrapper
 * loads the control from the grid's texts when a cell is initialised and draws other cells with
 * the control's display text. Through OnEndEditing it validates the value and stores it back. Cell
 * texts are kept only in the texts_ map, keyed by row and column, and OnLoadCellStyle serves them
 * to the grid.
 */
#include "controls/UIControlGrid.h"

#include <cstdlib>
#include <memory>

#include "forms/UICtrl.h"
#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowPosition.h"

namespace {

// The described width plus the left and right margins, converted from hundredths. The height stays
// 0 because only the width is used.
int DescribedWidth(const CUICtrl& description) {
  const CUILayout& layout = description.GetLayout();
  const CRect size = LayoutSizeRect(layout);
  const CRect margin = LayoutMarginRect(layout);
  RECT rect{0, 0, size.Width() + margin.left + margin.right, 0};
  RectFromHundredths(rect);
  return rect.right - rect.left;
}

}  // namespace

// The wrapper.

CUIGridWrapper::CUIGridWrapper(CUIControlGrid* grid, CWnd* window)
    : CGXWndWrapper(grid, window, false, true, true), control_(CUIWndFromCWnd(window)), grid_(grid) {
  // The "ArtTypCol" number becomes the dependent column. atoi gives 0 for a non-number, and 0
  // means there is no dependent column.
  if (control_)
    if (const std::optional<CString> column = control_->GetProperty("ArtTypCol"))
      dependentCol_ = std::atoi(column->GetString());
}

bool CUIGridWrapper::GetModify() { return control_ && control_->TestUIFlags(kUIModified); }

void CUIGridWrapper::SetModify(bool modified) {
  if (!control_) return;
  if (modified) {
    control_->SetUIFlags(kUIModified);
  } else {
    // Clearing the flag also drops the dirty flag; setting it leaves the dirty flag alone.
    control_->ClearUIFlags(kUIModified | kUIDirty);
  }
}

CString CUIGridWrapper::ComposedValue(ROWCOL row, ROWCOL col) {
  const CString own = grid_->GetCellText(row, col);
  // Example: an own text "12" with "A" in the dependent column gives "A:12". Without a dependent
  // column the result is just "12".
  return dependentCol_ > 0 ? grid_->GetCellText(row, dependentCol_) + ":" + own : own;
}

void CUIGridWrapper::Init(ROWCOL row, ROWCOL col) {
  CGXWndWrapper::Init(row, col);
  if (!control_) return;
  CFeldInhalt value;
  value.SetText(ComposedValue(row, col));
  control_->SetFieldValue(value);
  // The control was just loaded, not edited, so the cell starts unmodified.
  SetModify(false);
}

bool CUIGridWrapper::Store() {
  // Unmodified cells and wrappers without a control store nothing and succeed.
  if (!GetModify() || !control_) return true;
  CFeldInhalt value;
  value.SetText(dependentCol_ > 0 ? "DepCol:ThisCol" : "");
  const bool read = control_->GetFieldValue(value) >= 0;
  CString text = value.GetText();
  // The part before the first colon goes to the dependent column and the rest to this cell.
  // Example: "A:12" puts "A" in the dependent column and "12" here. With no colon, the dependent
  // cell is emptied and the whole text is kept.
  if (dependentCol_ > 0) {
    const int colon = text.Find(':');
    if (colon >= 0) {
      grid_->SetCellText(GetRow(), dependentCol_, text.Left(colon));
      text = text.Mid(colon + 1);
    } else {
      grid_->SetCellText(GetRow(), dependentCol_, CString());
    }
  }
  // This cell is written only when reading the control succeeded. The result tells OnEndEditing
  // whether to go on.
  if (read) grid_->SetCellText(GetRow(), GetCol(), text);
  return read;
}

bool CUIGridWrapper::OnValidate() {
  if (!GetModify() || !control_) return true;
  return control_->GetFieldValue(value_) >= 0;
}

bool CUIGridWrapper::OnStartEditing() {
  editingStarted_ = CGXWndWrapper::OnStartEditing();
  return editingStarted_;
}

void CUIGridWrapper::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  if (row == grid_->GetRowCount()) return;  // nothing in the last row
  // The current cell of an active wrapper is drawn by the live control.
  if (row == GetRow() && col == GetCol() && IsActive()) {
    CGXWndWrapper::Draw(dc, rect, row, col, style);
    return;
  }
  // Other cells show the control's display text of their value; the control itself,
  // which may hold the text being typed, is not touched.
  CGXStyle shown = style;
  if (control_) {
    CFeldInhalt value;
    value.SetText(ComposedValue(row, col));
    CString text;
    control_->FormatValue(value, text);
    shown.value = text;
  }
  CGXStatic::Draw(dc, rect, row, col, shown);
}

// The grid.

CUIWnd* CUIControlGrid::CreateUIObject() { return new CUIControlGrid; }

int CUIControlGrid::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  RECT rect;
  GetRectWithMargins(description.GetLayout(), rect);
  RectFromHundredths(rect);
  if (!CreateGrid(description.GetExStyle(), description.GetStyle() | WS_CHILD | WS_VISIBLE, rect, cmd.parentWnd,
                  static_cast<UINT>(description.GetCtrlId())))
    return -1;
  Initialize();
  return 0;
}

void CUIControlGrid::OnInitialUpdate() {
  // Cells are activated when they become current.
  activation = GXActivation::onCurrentCell;
  if (CUICtrl* description = GetDescription()) {
    CUICreateChildrenCmd children(description);
    DispatchCmd(*this, children);
  }
}

int CUIControlGrid::AddColumn(CUICreatePara& para) {
  const CUICtrl& description = *para.description;
  const int width = DescribedWidth(description);
  // A description with id 96 only sets the width of column 0 and gets no wrapper.
  if (description.GetCtrlId() == 96) {
    SetColWidth(0, width);
    return 0;
  }
  CUIWnd* control = para.created;
  CWnd* window = control ? control->GetCWnd() : nullptr;
  const ROWCOL col = CGXBrowserWnd::AddColumn(width);
  CGXStyle style;
  const bool edit = description.GetWindowClass().CompareNoCase("EDIT") == 0;
  style.wrapText = edit && (description.GetStyle() & ES_MULTILINE);
  // Text is right-aligned by the extended right style, or for an edit by ES_RIGHT. Only multiline
  // edits wrap.
  style.horzAlign = (description.GetExStyle() & WS_EX_RIGHT) || (edit && (description.GetStyle() & ES_RIGHT))
                        ? GXHorzAlign::right
                        : GXHorzAlign::left;
  if (window && window->m_hWnd) {
    const HWND handle = window->m_hWnd;
    ::SetWindowLong(handle, GWL_EXSTYLE, static_cast<LONG>(::GetWindowLong(handle, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE));
    RECT client;
    ::GetClientRect(handle, &client);
    // The default row height grows to the client height of the tallest control and is at least 1.
    rowHeight_ = std::max(rowHeight_, static_cast<int>(client.bottom));
    SetDefaultRowHeight(std::max(rowHeight_, 1));
    ::SetWindowLong(handle, GWL_STYLE, static_cast<LONG>(::GetWindowLong(handle, GWL_STYLE) & ~(WS_TABSTOP | WS_BORDER)));
    ::ShowWindow(handle, SW_HIDE);
    // The control id is the column number plus 140, so each column registers its own id.
    RegisterControl(col + kWrapperIdBase, std::make_unique<CUIGridWrapper>(this, window));
    style.controlId = col + kWrapperIdBase;
  }
  CString name;
  name.Format("%s", description.GetName().GetString());
  name.MakeUpper();
  // The base style is registered under the control's name in upper case.
  ColumnStyle(col).baseStyle = AddBaseStyle(name, style);
  return 0;
}

void CUIControlGrid::SetRowCount(ROWCOL rows) {
  rows_ = std::max(rows, 0);
  Redraw();
}

void CUIControlGrid::SetCellText(ROWCOL row, ROWCOL col, const CString& text) {
  // Only the changed row is redrawn.
  texts_[{row, col}] = text;
  RedrawRows(row, row);
}

CString CUIControlGrid::GetCellText(ROWCOL row, ROWCOL col) const {
  const auto found = texts_.find({row, col});
  return found == texts_.end() ? CString() : found->second;
}

bool CUIControlGrid::OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) {
  style.value = GetCellText(row, col);
  return true;
}

bool CUIControlGrid::OnEndEditing(ROWCOL row, ROWCOL col) {
  CGXControl* control = GetControl(row, col);
  // Unmodified cells end editing at once. A failed validation or store answers false, and the
  // modified flag is cleared only after both succeed.
  if (!control->GetModify()) return true;
  if (!control->OnValidate() || !control->Store()) return false;
  control->SetModify(false);
  return true;
}

void CUIControlGrid::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdAfterCreateChild:
      AddColumn(static_cast<CUICreatePara&>(cmd));
      break;
    case kCmdFlushDirtyItems:
      // Answers 0 when TransferCurrentCell succeeds and -1 otherwise, and returns without calling
      // the base handler.
      cmd.SetResult(TransferCurrentCell() ? 0 : -1);
      return;
    case kCmdSize:
      // Size commands are answered here with 0 and never reach the base.
      cmd.SetResult(0);
      return;
    default:
      break;
  }
  CUIWndOf<CGXBrowserWnd>::OnCmd(cmd);
}
