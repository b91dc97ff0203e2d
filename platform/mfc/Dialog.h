#pragma once
// CDialog and CDialogEx: a dialog window made from an in-memory template (CreateIndirect),
// run modally by RunModalLoop.
//
// WM_INITDIALOG calls OnInitDialog; IDOK and IDCANCEL call OnOK and OnCancel, which end the
// modal loop. Commands the dialog does not handle go to its parent, then to the thread's
// application object (command ids 0x8000 to 0xEFFF). Keys pass the dialog manager's
// IsDialogMessage in PreTranslateMessage.

#include "platform/mfc/Wnd.h"
#include "platform/win32/DialogManager.h"

using LPCDLGTEMPLATE = const DLGTEMPLATE*;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  // A modeless dialog from the template; FALSE (object detached) when it cannot be made.
  BOOL CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr, void* dialogInit = nullptr);

  // Loads the controls (UpdateData(FALSE)); TRUE lets the first tab stop take the focus.
  virtual BOOL OnInitDialog();
  // Saves the controls (UpdateData(TRUE)) and ends with IDOK when that succeeds.
  virtual void OnOK();
  virtual void OnCancel();
  // Ends the modal loop (when one runs) and the dialog with the result.
  void EndDialog(int result);

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
};
