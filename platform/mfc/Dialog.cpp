/*
 * Makes a dialog from an in-memory template and routes its commands. The create hook attaches this
 * object while the dialog is being created. WM_INITDIALOG first runs the system's handling and
 * then OnInitDialog. OK and Cancel end the dialog, through the modal loop when one runs. Commands
 * the dialog does not handle pass to the parent, then to the current thread's object.
 */
#include "platform/mfc/Dialog.h"

#include "platform/mfc/WinThread.h"
#include "platform/win32/MessageBox.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent, void*) {
  AfxHookWindowCreate(this);
  const HWND window = ::CreateDialogIndirect(nullptr, dialogTemplate, parent ? parent->m_hWnd : nullptr, nullptr);
  // When the unhook reports that no window was attached, PostNcDestroy runs here, because no
  // WM_NCDESTROY will reach the object.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // never attached
  return window != nullptr;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  // The default dialog procedure handles WM_INITDIALOG first. OnInitDialog's answer is returned as
  // the focus choice.
  Default();
  return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // When UpdateData fails, the dialog stays open.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  // A running modal loop is ended as well as the system dialog.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(result);
  ::EndDialog(m_hWnd, result);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // Only keyboard messages go to IsDialogMessage, so mouse and other messages are dispatched as
  // usual.
  return msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Only commands and update requests with ids from kFirstCommandId up to, but not including,
  // kFirstSystemCommandId travel further; notifications do not.
  if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID < kFirstCommandId ||
      nID >= kFirstSystemCommandId)
    return FALSE;
  if (CWnd* parent = GetParent(); parent && parent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinThread* thread = AfxGetThread();
  return thread && thread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
