/*
 * Implements the dialog that carries a form. PrepareCreate writes an in-memory template from the
 * description and creates the window from it with CreateIndirect; OnCreate then creates the child
 * controls by dispatching a command. OK runs the framework exchange and then MFC's own before
 * ending with 1, and Cancel ends with 2. DoModalWithDescription wraps AttachDescriptionObject in
 * modal handling: it disables the owner, runs the modal loop, then restores the owner, the
 * activation and the modeless state before destroying the window.
 */
#include "forms/UIDialog.h"

#include "forms/UICtrl.h"
#include "forms/UIDataExchange.h"
#include "forms/UIDialogTemplate.h"
#include "forms/UIGrid.h"
#include "platform/mfc/MemFile.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/win32/Focus.h"
#include "platform/win32/WindowStyles.h"

IMPLEMENT_DYNAMIC(CUIDialog, CDialogEx)

BEGIN_MESSAGE_MAP(CUIDialog, CDialogEx)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(97, 98, &CUIDialog::OnSaveFields)
  ON_MESSAGE(WM_COMMANDHELP, &CUIDialog::OnCommandHelp)
  ON_MESSAGE(WM_HELPHITTEST, &CUIDialog::OnHelpHitTest)
END_MESSAGE_MAP()

CUIDialog::CUIDialog(CUIData* data) : CUIBaseWnd(this), CUIView(data) {}

CUIDialog::~CUIDialog() = default;

CUIWnd* CUIDialog::CreateUIObject() { return new CUIDialog; }

void CUIDialog::OnCmd(CZANCmd& cmd) {
  if (!cmd.IsHandled()) CUIBaseWnd::OnCmd(cmd);
}

int CUIDialog::PrepareCreate(CUICreatePara& cmd) {
  SetUIFlags(kUIKeepKonfig);
  const CUICtrl& description = *cmd.description;
  DWORD style = WS_OVERLAPPEDWINDOW;
  DWORD exStyle = 0;
  // Only a description without a window class supplies its own styles; otherwise an overlapped
  // window is used. WS_VISIBLE is dropped so the window is not shown before its children exist,
  // and DS_SETFONT is dropped because the template writer always adds it.
  if (description.GetWindowClass().IsEmpty()) {
    style = description.GetStyle() & ~(WS_VISIBLE | DS_SETFONT);
    exStyle = description.GetExStyle();
  }
  RECT rect;
  GetRectWithMargins(description.GetLayout(), rect);
  CSharedFile file(1024);
  WriteDialogTemplateHeader(file, style, exStyle, 0, rect, "", "", description.GetText().GetString());
  // The template bytes are kept in the member so the buffer stays alive beyond the create call.
  template_ = file.Detach();
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(template_.data()), cmd.parentWnd) ? 0 : -1;
}

int CUIDialog::OnCreate(LPCREATESTRUCT) {
  const LRESULT created = Default();
  CUICtrl* description = GetDescription();
  if (description) SetWindowText(description->GetText());
  // When default creation failed or no description is attached, Default's answer is returned and
  // no children are created.
  if (created == -1 || !description) return static_cast<int>(created);
  CUICreateChildrenCmd children(description);
  DispatchCmd(*this, children);
  // A negative answer from child creation makes WM_CREATE fail with -1.
  return children.GetResult() < 0 ? -1 : 0;
}

void CUIDialog::OnDestroy() {
  // A dialog destroyed while its modal loop runs ends that loop with 0.
  if (ContinueModal()) EndModalLoop(0);
  CDialogEx::OnDestroy();
}

void CUIDialog::PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) {
  // The close box cancels like Escape: no field is left and nothing is saved.
  if (message == WM_CLOSE) return;
  CUIBaseWnd::PreWindowProc(message, wParam, lParam, result, handled);
}

void CUIDialog::DoDataExchange(CUIDataExchange& dx) {
  CUIWnd::DoDataExchange(dx);
  DoFieldExchange(dx, *this);
}

// Short-circuits: MFC's own exchange runs only after the framework exchange answered 0.
bool CUIDialog::SaveFields() { return UpdateData(TRUE, 0) == 0 && CDialogEx::UpdateData(TRUE); }

void CUIDialog::OnOK() {
  if (SaveFields()) EndForm(1);
}

void CUIDialog::OnCancel() { EndForm(2); }

void CUIDialog::OnSaveFields(UINT) { SaveFields(); }

LRESULT CUIDialog::OnCommandHelp(WPARAM, LPARAM) { return OnHelp(); }

LRESULT CUIDialog::OnHelpHitTest(WPARAM, LPARAM) { return GetHelpID(); }

int CUIDialog::DoModalWithDescription(CUICtrl* description, CWnd* owner) {
  // Stays 2 (cancel) when the window could not be created.
  int result = 2;
  const HWND active = ::GetActiveWindow();
  CWinApp* app = AfxGetApp();
  if (!owner) {
    CWnd* candidate = CWnd::FromHandle(active);
    if (!candidate) {
      CWinThread* thread = AfxGetThread();
      candidate = thread ? thread->m_pMainWnd : nullptr;
    }
    owner = candidate;
  }
  if (app) app->EnableModeless(FALSE);
  HWND disabledTop = nullptr;
  CWnd* safeOwner = CWnd::GetSafeOwner(owner, &disabledTop);
  // Only an owner that was enabled is disabled now and enabled again afterwards.
  const bool reenableOwner = safeOwner && safeOwner->IsWindowEnabled();
  if (reenableOwner) safeOwner->EnableWindow(FALSE);
  SetUIFlags(kUIDescriptionAttached);
  const bool created = AttachDescriptionObject(description, owner ? owner : safeOwner, FALSE) == 0;
  if (created) result = RunModalLoop(MLF_SHOWONIDLE);
  if (reenableOwner) safeOwner->EnableWindow(TRUE);
  // Activation goes back to the previously active window only while this dialog still holds the
  // activation.
  if (active && ::IsWindow(active) && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetForegroundWindow(active);
  if (app) app->EnableModeless(TRUE);
  if (disabledTop) ::EnableWindow(disabledTop, TRUE);
  // The window is destroyed here after the loop, so the same object is left without a window
  // afterwards.
  if (created && m_hWnd) DestroyWindow();
  return result;
}
