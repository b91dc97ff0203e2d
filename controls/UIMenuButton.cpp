/*
 * Creates the menu button shown, sizes it to its caption and passes clicks to the form as
 * notifications.
 */
#include "controls/UIMenuButton.h"

CUIWnd* CUIMenuButton::CreateUIObject() { return new CUIMenuButton; }

void CUIMenuButton::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  NotifyWhenClicked(*this, cmd);
  CUIDropWnd::OnCmd(cmd);
}

int CUIMenuButton::PrepareCreate(CUICreatePara& cmd) {
  if (!CreateShownButton(*this, cmd)) return -1;
  SizeToContent(FALSE);
  return 0;
}
