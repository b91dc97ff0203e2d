#pragma once
// CCurrencyEditSpecial: the currency field of the calculation dialogs. Its drop button
// opens no calculator; a cell field sends the focus back to its parent instead.

#include "controls/UICurrencyEdit.h"

class CCurrencyEditSpecial : public CUICurrencyEdit {
  DECLARE_DYNCREATE(CCurrencyEditSpecial)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CCurrencyEditSpecial::CreateUIObject; }

  void OnButtonClicked() override;
};
