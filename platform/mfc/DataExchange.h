#pragma once
// CDataExchange: the context of one UpdateData run. Exchange code prepares the control it
// is about to read or write; when a value is refused, Fail puts the focus on that control
// (with all its text selected when it is an edit) and ends the exchange with a
// CUserException, so UpdateData answers FALSE.

#include "platform/win32/WindowTypes.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The descendant of the dialog with the id, at any depth (fields may sit in sub-dialogs);
  // a CNotSupportedException when there is none.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  UINT m_idLastControl = 0;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};
