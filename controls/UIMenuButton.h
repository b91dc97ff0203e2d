#pragma once
// CUIMenuButton: a push button on the menu button, given no menu: it is shown and usable
// visible and enabled whatever their description says, sized to their caption. Their value
// is the pushed state; a click tells the form Clicked and ModifyComplete.

#include "controls/UIControlOf.h"
#include "platform/mfc/MFCMenuButton.h"

class CUIMenuButton : public CUIControlOf<CMFCMenuButton, false> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIMenuButton::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt& value) override { return ReadPushedState(*this, value); }
  int SetValue(const CFeldInhalt& value) override { return WritePushedState(*this, value); }
};
