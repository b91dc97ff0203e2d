#pragma once
// CUITreeCtrl: a tree field on the kit's tree, whose caret and selection are one. It has no
// value; a right click selects the item under the pointer before any context menu, and the
// page keys move caret and selection together. The kit's command notification 1024 tells
// the form Modify. Style bit 0x800 of the description disables the field.
//
// CUIListTip: the tree's tooltip for cut-off item texts.

#include "controls/UIControlOf.h"
#include "platform/kit/TreeCtrl.h"

class CUIListTip : public SECListTip {
 public:
  using SECListTip::SECListTip;
};

class CUITreeCtrl : public CUIControlOf<SECTreeCtrl, false> {
 public:
  CUITreeCtrl();

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUITreeCtrl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt&) override { return 0; }
  int SetValue(const CFeldInhalt&) override { return 0; }
  int Validate() override { return 0; }
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr WORD kCommandNotification = 1024;
  static constexpr DWORD kDisabledStyle = 0x800;
};
