#pragma once
// CUIColorButton: a colour field. Its value is the colour (0x00BBGGRR) as an unsigned
// number; the user picks another from the button's palette, which offers other colours too.

#include "controls/UIControlOf.h"
#include "platform/mfc/MFCColorButton.h"

class CUIColorButton : public CUIControlOf<CMFCColorButton> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIColorButton::CreateUIObject; }

  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;

 protected:
  // The form hears of a pick here, with the new colour in place; the reflected click comes
  // before the palette opens, so it tells the form nothing.
  void UpdateColor(COLORREF color) override;
};
