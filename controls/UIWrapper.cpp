/*
 * Hosts a column's form control as a grid cell control. The modified state lives in the control's
 * kUIModified flag. The live window is shown and drawn only for the current cell while it is
 * active, initialised and its control enabled; every other cell is painted by renderer_. Hide
 * brackets the base hide with the table's focus lock.
 */
#include "controls/UIWrapper.h"

#include "controls/UITable.h"
#include "forms/UIWnd.h"
#include "platform/win32/Caret.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowPosition.h"

CUIWrapper::CUIWrapper(CUITable* table, CWnd* window)
    : CGXWndWrapper(table, window, false, true, true),
      renderer_(table),
      control_(CUIWndFromCWnd(window)),
      table_(table) {}

bool CUIWrapper::GetModify() { return control_ && control_->TestUIFlags(kUIModified); }

void CUIWrapper::SetModify(bool modified) {
  if (!control_) return;
  if (modified) {
    control_->SetUIFlags(kUIModified);
  } else {
    // Clearing also drops kUIDirty; setting leaves it as it is.
    control_->ClearUIFlags(kUIModified | kUIDirty);
  }
}

bool CUIWrapper::OnStartEditing() {
  // Kept so that HasEditingStarted reports whether the base accepted the last start.
  editingStarted_ = CGXWndWrapper::OnStartEditing();
  return editingStarted_;
}

RECT CUIWrapper::GetCellRect(ROWCOL row, ROWCOL col) {
  RECT rect = CGXWndWrapper::GetCellRect(row, col);
  CWnd* window = GetWndPtr();
  if (!window || !window->m_hWnd || row != GetRow() || col != GetCol()) return rect;
  char className[32];
  const int length = ::GetClassName(window->m_hWnd, className, sizeof className);
  // At the current cell a combo box keeps its own window height rather than the cell's. A failed
  // GetClassName returns 0, which gives an empty name.
  if (CString(std::string_view(className, static_cast<size_t>(std::max(length, 0)))).CompareNoCase("ComboBox") == 0) {
    RECT own;
    ::GetWindowRect(window->m_hWnd, &own);
    rect.bottom = rect.top + (own.bottom - own.top);
  }
  return rect;
}

bool CUIWrapper::IsControlDisabled() const {
  CWnd* window = GetWndPtr();
  return (control_ && control_->TestUIFlags(kUIDisabled)) || !window || !window->m_hWnd ||
         !::IsWindowEnabled(window->m_hWnd);
}

void CUIWrapper::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  // Any other case, including a disabled control, goes to the tab static.
  if (row == GetRow() && col == GetCol() && IsActive() && IsInit() && !IsControlDisabled()) {
    CGXWndWrapper::Draw(dc, rect, row, col, style);
    return;
  }
  renderer_.Draw(dc, rect, row, col, style);
}

void CUIWrapper::Show() {
  if (!IsControlDisabled()) CGXWndWrapper::Show();
}

void CUIWrapper::Hide() {
  CWnd* window = GetWndPtr();
  if (!window || !window->m_hWnd) return;
  // The caret is hidden before the window, and the table's focus is locked for the whole hide.
  table_->LockFocus(true);
  ::HideCaret(window->m_hWnd);
  CGXWndWrapper::Hide();
  table_->LockFocus(false);
}
