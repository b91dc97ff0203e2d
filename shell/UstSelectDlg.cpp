/*
 * The dialog preselects the new rate and shows both rates in hundredths, 1900 as "19,00". OnOK
 * records 0 or 1. Any other close leaves -1.
 */
#include "shell/UstSelectDlg.h"

#include "platform/mfc/WinApp.h"
#include "platform/runtime/Format.h"
#include "platform/win32/DialogManager.h"

namespace {

// Hundredths of a percent as "19,00".
CString Percent(int32_t rate) { return CString(qv::Format("%d,%02d", rate / 100, rate % 100)); }

}  // namespace

BOOL CUstSelectDlg::OnInitDialog() {
  CUIDialog::OnInitDialog();
  // Starting from -1 makes a cancel report "cancelled".
  result_ = -1;
  ::CheckDlgButton(m_hWnd, kNewRate, BST_CHECKED);
  if (CWnd* text = GetDlgItem(kNewRateText)) text->SetWindowText(Percent(newRate_));
  if (CWnd* text = GetDlgItem(kOldRateText)) text->SetWindowText(Percent(oldRate_));
  return TRUE;
}

void CUstSelectDlg::OnOK() {
  // New checked gives 0 and old checked 1. Neither checked falls back to 0.
  result_ = ::IsDlgButtonChecked(m_hWnd, kNewRate) == BST_CHECKED   ? 0
            : ::IsDlgButtonChecked(m_hWnd, kOldRate) == BST_CHECKED ? 1
                                                                     : 0;
  CUIDialog::OnOK();
}

int AskUstSatz(int32_t newRate, int32_t oldRate) {
  CUstSelectDlg dialog(newRate, oldRate);
  CWinApp* app = AfxGetApp();
  // Without an application object the dialog has no owner.
  dialog.RunFormModal("UstAuswahl", app != nullptr ? app->GetMainWnd() : nullptr);
  return dialog.GetResult();
}
