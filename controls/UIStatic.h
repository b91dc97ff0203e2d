#pragma once
// CUIStatic: a text field that shows a value formatted for its described field type.

#include "controls/UIControlOf.h"
#include "platform/mfc/Static.h"

class CUIStatic : public CUIControlOf<CStatic> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIStatic::CreateUIObject; }

  int PrepareCreate(CUICreatePara& cmd) override;
  // 1 when the text is empty.
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;
  int Validate() override { return 0; }
};
