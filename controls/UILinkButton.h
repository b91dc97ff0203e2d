#pragma once
// CUILinkButton: a push button on the link control, given no address (a click opens its
// caption): it is shown and usable
// visible and enabled whatever their description says, sized to their caption. Their value
// is the pushed state; a click tells the form Clicked and ModifyComplete.

#include "controls/UIControlOf.h"
#include "platform/mfc/MFCLinkCtrl.h"

class CUILinkButton : public CUIControlOf<CMFCLinkCtrl, false> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUILinkButton::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt& value) override { return ReadPushedState(*this, value); }
  int SetValue(const CFeldInhalt& value) override { return WritePushedState(*this, value); }
};
