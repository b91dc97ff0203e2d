/*
 * Sets up and runs the calculation text window. At init it applies the RECHFONT font and makes the
 * text field read-only. Closing goes to the close handler, or hides the window when there is none.
 * Controls draw on the grey background, and activation keeps the main window directly beneath this
 * one.
 */
#include "calc/AnsatzAnzeigenDlg.h"

#include <cstdlib>
#include <string>

#include "base/ItemList.h"
#include "base/MsgPipe.h"
#include "base/Settings.h"
#include "calc/AnsatzAnzeigenEdit.h"
#include "forms/UIFont.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/WinThread.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/WindowTree.h"

BEGIN_MESSAGE_MAP(CAnsatzAnzeigenDlg, CUIDialog)
  ON_WM_CTLCOLOR()
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CAnsatzAnzeigenDlg::CAnsatzAnzeigenDlg() { AttachDescription("AnsatzAnzeigen", CWnd::FromHandle(::GetDesktopWindow())); }

BOOL CAnsatzAnzeigenDlg::OnInitDialog() {
  CUIDialog::OnInitDialog();
  ApplyFontSetting();
  // The field is made read-only only when it really is a CAnsatzAnzeigenEdit; any other control in
  // that slot stays as the form made it.
  if (CWnd* field = GetDlgItem(kTextField); field && dynamic_cast<CAnsatzAnzeigenEdit*>(field))
    field->SendMessage(EM_SETREADONLY, TRUE);
  return TRUE;
}

void CAnsatzAnzeigenDlg::OnCancel() {
  if (closeHandler_) closeHandler_();
  else ShowWindow(SW_HIDE);
}

void CAnsatzAnzeigenDlg::ApplyFontSetting() {
  std::string setting;
  // A nonzero result means the setting could not be read, so the field keeps the form's font.
  if (GetSettingText("RECHFONT", setting) != 0) return;
  CStringArray parts;
  SplitToArray(CString(setting), parts, ";");
  if (parts.GetSize() < 2) {
    CTMsgPipeHandler::GetCurrent().Error("RECHFONT falsch definiert");
    return;
  }
  HDC screen = ::GetDC(nullptr);
  // Points become pixels at the screen's vertical resolution: 10 points at 96 dpi gives MulDiv(10,
  // 96, 72) = 13. The negated height asks for a character height rather than a cell height.
  const int height = ::MulDiv(std::atoi(parts[1].GetString()), ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  ::SendDlgItemMessage(m_hWnd, kTextField, WM_SETFONT, reinterpret_cast<WPARAM>(GetUIFont(parts[0].GetString(), -height)), FALSE);
}

HBRUSH CAnsatzAnzeigenDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  const HBRUSH brush = CDialogEx::OnCtlColor(dc, control, kind);
  // Only the text background changes; the base brush is returned unchanged.
  dc->SetBkColor(kAnsatzAnzeigeBackground);
  return brush;
}

void CAnsatzAnzeigenDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CUIDialog::OnActivate(state, other, minimized);
  if (state != WA_ACTIVE && state != WA_CLICKACTIVE) return;
  // Passing this window as the insert-after handle places the main window directly behind it, and
  // SWP_NOACTIVATE leaves the focus here.
  if (CWnd* main = AfxGetMainWnd())
    ::SetWindowPos(main->GetSafeHwnd(), m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
