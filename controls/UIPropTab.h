#pragma once
// CUIPropTab: the member of a sheet's description that stands for the sheet's tab control.
// It takes over the tab control the sheet made and creates its members, the pages; a
// member without a class is a plain CUIPropPage. In a wizard the tabs are hidden.

#include "forms/UIWndOf.h"
#include "platform/mfc/TabCtrl.h"

class CUIPropSheet;

class CUIPropTab : public CUIWndOf<CTabCtrl> {
 public:
  static CUIWnd* CreateUIObject() { return new CUIPropTab; }
  UICreateFunction GetCreateFunction() const override { return &CUIPropTab::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // Takes over the tab control of the parent sheet; -1 when the parent is no sheet.
  int PrepareCreate(CUICreatePara& cmd) override;

  CUIPropSheet* GetSheet() const { return sheet_; }

 private:
  CUIPropSheet* sheet_ = nullptr;
};
