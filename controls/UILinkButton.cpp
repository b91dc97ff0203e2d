/*
 * Creates the link control as a shown push button sized to its caption, passing clicks to the
 * form.
 */
#include "controls/UILinkButton.h"

CUIWnd* CUILinkButton::CreateUIObject() { return new CUILinkButton; }

void CUILinkButton::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  NotifyWhenClicked(*this, cmd);
  CUIDropWnd::OnCmd(cmd);
}

int CUILinkButton::PrepareCreate(CUICreatePara& cmd) {
  if (!CreateShownButton(*this, cmd)) return -1;
  SizeToContent(FALSE, FALSE);
  return 0;
}
