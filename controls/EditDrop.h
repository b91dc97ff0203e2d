#pragma once
// CEditDrop: the framework's drop edit, the typed edit field as a drop field whose value
// can be reached as an element. It adds no behaviour of its own.

#include "base/ZANGetElem.h"
#include "controls/EditControl.h"

class CEditDrop : public CEditControl, public CZANGetElem {
  DECLARE_DYNCREATE(CEditDrop)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CEditDrop::CreateUIObject; }
};
