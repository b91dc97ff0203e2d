#pragma once
// CUIButton: the button field of forms (push button, check box, radio button). A check
// box's value is its check state 0, 1 or 2; every other type's value is its caption. A
// click tells the form Clicked and ModifyComplete.

#include "controls/UIControlOf.h"
#include "platform/mfc/Button.h"

class CUIButton : public CUIControlOf<CButton> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIButton::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;

 protected:
  // The low four bits of the window style.
  DWORD ButtonType() const { return GetStyle() & BS_TYPEMASK; }
};
