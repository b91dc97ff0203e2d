/*
 * Creates a sub-dialog from a dialog template built in memory from its control description, then
 * creates the described children inside it. PrepareCreate writes the template header and calls
 * CreateIndirect; during that call OnCreate lets default creation run, sets the window id from the
 * description and dispatches a create-children command. OnCmd handles a few commands before
 * passing them to the drop-window handler.
 */
#include "forms/UISubDlg.h"

#include "forms/UICtrl.h"
#include "forms/UIDataExchange.h"
#include "forms/UIDialogTemplate.h"
#include "forms/UIGrid.h"
#include "platform/mfc/MemFile.h"
#include "platform/win32/WindowStyles.h"

IMPLEMENT_DYNAMIC(CUISubDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CUISubDlg, CDialogEx)
  ON_WM_CREATE()
  ON_WM_ENABLE()
END_MESSAGE_MAP()

CUISubDlg::CUISubDlg(CUIData* data) : CUIDropWnd(this), CUIView(data) {}

CUIWnd* CUISubDlg::CreateUIObject() { return new CUISubDlg; }

int CUISubDlg::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  RECT rect;
  GetRectWithMargins(description.GetLayout(), rect);
  CSharedFile file(1024);
  WriteDialogTemplateHeader(file, description.GetStyle(), description.GetExStyle(), 0, rect, "", "",
                            description.GetName().GetString());
  // The bytes are kept in template_ only across CreateIndirect, which reads the template while it
  // creates the window, and are dropped afterwards.
  template_ = file.Detach();
  const BOOL created = CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(template_.data()), cmd.parentWnd);
  template_.clear();
  return created ? 0 : -1;
}

int CUISubDlg::OnCreate(LPCREATESTRUCT) {
  const LRESULT created = Default();
  CUICtrl* description = GetDescription();
  // The id is set before the failure checks, so it is applied even when default creation answered
  // -1.
  if (description) ::SetWindowLong(m_hWnd, GWL_ID, description->GetCtrlId());
  if (created == -1 || !description) return static_cast<int>(created);
  CUICreateChildrenCmd children(description);
  DispatchCmd(*this, children);
  return children.GetResult() < 0 ? -1 : 0;
}

void CUISubDlg::OnEnable(BOOL enable) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::EnableWindow(child, enable);
}

BOOL CUISubDlg::PreTranslateMessage(MSG* msg) {
  CWnd::PreTranslateMessage(msg);
  return FALSE;
}

void CUISubDlg::DoDataExchange(CUIDataExchange& dx) {
  CUIWnd::DoDataExchange(dx);
  DoFieldExchange(dx, *this);
}

void CUISubDlg::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) {
    cmd.SetResult(0);
    return;
  }
  switch (cmd.GetId()) {
    case kNotifyModify:
      cmd.SetResult(cmd.GetResult());  // marked handled: a child's Modify goes no further
      return;
    case kCmdUIFlagsChanged:
      if (static_cast<CZANCmd_UIFlagsChanged&>(cmd).setBits & kUIWantsTab) {
        ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(GetExStyle() & ~WS_EX_CONTROLPARENT));
        CZANCmd_SetUIFlags wantTab(kUIWantsTab, 0);
        BroadcastZanCmd(wantTab, this);
      }
      break;
    case kCmdDataExchangeComplete: {
      const auto& complete = static_cast<CZANCmd_UIDataExchangeComplete&>(cmd);
      if (!complete.save) break;
      CUIWnd* subject = this;
      // A sub-dialog whose own id is 0 passes the notice to the child named by ctrlId; when
      // FindChild finds none, no notice is sent.
      if (GetDlgCtrlID() == 0 && complete.ctrlId != 0) subject = FindChild(complete.ctrlId);
      if (subject) subject->NotifyChild(kNotifyModifyComplete);
      break;
    }
    default:
      break;
  }
  CUIDropWnd::OnCmd(cmd);
}
