#pragma once
// CUISelOneTreeCtrl: a tree filled from its description's item list whose value is the item
// data of the selected leaf: selecting a branch selects its first leaf instead. A user's
// selection marks the field modified and tells the form ModifyComplete; setting a value
// does neither.

#include "base/ZANGetElem.h"
#include "controls/UITreeCtrl.h"

class CUISelOneTreeCtrl : public CUITreeCtrl {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISelOneTreeCtrl::CreateUIObject; }

  int PrepareCreate(CUICreatePara& cmd) override;
  // 1 without a selection, -1 (with an input error text) on a branch.
  int GetValue(CFeldInhalt& value) override;
  // Selects the first shown item with the value as item data; -1 when none or refused.
  int SetValue(const CFeldInhalt& value) override;

 protected:
  afx_msg BOOL OnSelChanging(NMHDR* header, LRESULT* result);
  afx_msg BOOL OnSelChanged(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  bool settingValue_ = false;
};

// CTreeDrop: the framework's ready tree, whose elements can be reached.
class CTreeDrop : public CUITreeCtrl, public CZANGetElem {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CTreeDrop::CreateUIObject; }
};
