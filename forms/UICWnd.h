#pragma once
// The generic framework window: a window of the described window class with the framework
// part, made when a description's UI class cannot be made.

#include "forms/UIWndOf.h"

class CUICWnd : public CUIWndOf<CWnd> {
  DECLARE_DYNCREATE(CUICWnd)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUICWnd::CreateUIObject; }
  // Creates the window: 0 when it exists, -1 when not.
  int PrepareCreate(CUICreatePara& cmd) override;
};
