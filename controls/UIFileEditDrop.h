#pragma once
// CUIFileEditDrop: the path edit of the path fields, a drop edit that takes a file dragged
// onto it: the first file dropped becomes its value, and the form hears ModifyComplete.

#include "controls/EditDrop.h"

class CUIFileEditDrop : public CEditDrop {
 public:
  static CUIWnd* CreateUIObject() { return new CUIFileEditDrop; }
  UICreateFunction GetCreateFunction() const override { return &CUIFileEditDrop::CreateUIObject; }

  DROPEFFECT DragEnter(CZANDropInfo* info) override { return Offer(*info); }
  DROPEFFECT DragOver(CZANDropInfo* info) override { return Offer(*info); }
  DROPEFFECT Drop(CZANDropInfo* info) override;
  void DragLeave(CZANDropInfo*) override {}

 private:
  // A copy when the drag carries files, else nothing.
  static DROPEFFECT Offer(CZANDropInfo& info);
};
