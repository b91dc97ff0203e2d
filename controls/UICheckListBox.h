#pragma once
// CUICheckListBox: a list of check boxes filled from its description's item list. Its value
// is the check state of every item in item order, comma-separated ("1,0,1"). A selection
// change or a toggled box tells the form ModifyComplete. A right click works like a left
// one, and the list follows the scroll thumb while it is dragged.

#include "controls/UIControlOf.h"
#include "platform/mfc/CheckListBox.h"

class CUICheckListBox : public CUIControlOf<CCheckListBox> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUICheckListBox::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt& value) override;
  // Missing tokens and tokens that are no number uncheck; any number above 0 checks.
  int SetValue(const CFeldInhalt& value) override;
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnRightButtonDown(WPARAM keys, LPARAM point);
  // Answers whether the scroll code was handled here.
  bool OnVerticalScroll(WORD code);
};
