#pragma once
// CButtonDrop: the framework's ready check button: its value is the check state as
// decimal text ("0", "1", "2"), and a value sets the state from its number.

#include "controls/UIButton.h"

class CButtonDrop : public CUIButton {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CButtonDrop::CreateUIObject; }

  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;
};
