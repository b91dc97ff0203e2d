#pragma once
// CUIListCtrl: the report list as a form field. Its columns come from the description's
// text, split at TAB; it has no field value.

#include "controls/ListCtrlEx.h"
#include "forms/UIWndOf.h"

class CUIListCtrl : public CUIWndOf<CListCtrlEx> {
  DECLARE_DYNCREATE(CUIListCtrl)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIListCtrl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  // -1: the list has no value.
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
};
