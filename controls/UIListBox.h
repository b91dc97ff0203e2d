#pragma once
// CUIListBox: a list box filled from its description's item list. It holds no value of its
// own; a selection change by the user tells the form Modify, then ModifyComplete.

#include "controls/UIControlOf.h"
#include "platform/mfc/ListBox.h"

class CUIListBox : public CUIControlOf<CListBox> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIListBox::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
};
