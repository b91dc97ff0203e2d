#pragma once
// CUIRadioButton: a group of radio buttons in a sub-dialog; its value is the 0-based
// position of the checked one among the group's radio buttons (described type
// BS_RADIOBUTTON) in window order. Other children (automatic radio buttons, check boxes,
// push buttons) take no part. A click on one of its radio buttons checks that one alone;
// while the group is being created clicks change nothing.

#include <vector>

#include "forms/UISubDlg.h"

class CUIButton;

class CUIRadioButton : public CSubDialogDrop {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIRadioButton::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // A number outside the group unchecks all.
  int SetValue(const CFeldInhalt& value) override;
  // 1 when none is checked.
  int GetValue(CFeldInhalt& value) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<CUIButton*> RadioButtons() const;
};
