#pragma once
// CUIGroupBox: the frame around a group of fields. Its members are created beside it, in
// the window that creates the group box, before the group box itself; it has no value and
// takes no part in the layout after a resize.

#include "controls/UIControlOf.h"
#include "platform/mfc/Button.h"

class CUIGroupBox : public CUIControlOf<CButton> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIGroupBox::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
};
