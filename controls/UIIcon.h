#pragma once
// CUIIcon: shows a system icon (32512 to 32516), named by its description ("IconResID").

#include "controls/UIStatic.h"

class CUIIcon : public CUIStatic {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIIcon::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // Shows the system icon of the name or number; 0 when one was loaded, -1 when not
  // (null changes nothing).
  int SetSystemIcon(LPCTSTR name);
  int SetSystemIcon(UINT id) { return SetSystemIcon(MAKEINTRESOURCE(id)); }

 private:
  void LoadDescribedIcon();
};
