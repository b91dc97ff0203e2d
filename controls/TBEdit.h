#pragma once
// CTBEdit: the edit field of texts kept in the DOS code page (time-billing groups,
// incidental costs). It shows them in the program's code page and gives back what was
// typed in the DOS code page, the euro sign kept both ways.

#include "controls/UIEdit.h"

class CTBEdit : public CUIEdit {
  DECLARE_DYNCREATE(CTBEdit)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CTBEdit::CreateUIObject; }

  int SetValue(const CFeldInhalt& value) override;
  int GetValue(CFeldInhalt& value) override;
  void OnCmd(CZANCmd& cmd) override;
};
