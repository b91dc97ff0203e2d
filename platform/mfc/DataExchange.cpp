/*
 * Tracks the control an exchange is working on, so that Fail can return the user to it before
 * throwing.
 */
#include "platform/mfc/DataExchange.h"

#include "platform/mfc/Exception.h"
#include "platform/mfc/Wnd.h"

HWND CDataExchange::PrepareCtrl(int id) {
  // The dialog is searched at any depth. A missing id ends the exchange with a
  // CNotSupportedException.
  const CWnd* control = m_pDlgWnd->GetDescendantWindow(id);
  if (!control) AfxThrowNotSupportedException();
  m_idLastControl = static_cast<UINT>(id);
  m_hWndLastControl = control->m_hWnd;
  // The edit flag is reset here; PrepareEditCtrl sets it again after this call.
  m_bEditLastControl = FALSE;
  return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  const HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  // The window may have been destroyed since it was prepared; focus moves only when it still
  // exists.
  if (::IsWindow(m_hWndLastControl)) {
    ::SetFocus(m_hWndLastControl);
    // EM_SETSEL from 0 to -1 selects the whole text of an edit.
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}
