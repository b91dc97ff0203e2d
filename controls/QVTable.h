#pragma once
// CQVTable: the product's table control, the drop table under its own class name.

#include "controls/UITableDrop.h"

class CQVTable : public CUITableDrop {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CQVTable::CreateUIObject; }
};
