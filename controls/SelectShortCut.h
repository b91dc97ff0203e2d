#pragma once
// CSelectShortCut: a drop-down list whose items carry a text "value\x01..."; the field
// value is the part before the 0x01. The combo keeps its own copy of each item's text.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "controls/UIComboBox.h"

class CSelectShortCut : public CUIComboBox {
  DECLARE_DYNCREATE(CSelectShortCut)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CSelectShortCut::CreateUIObject; }

  int PrepareCreate(CUICreatePara& cmd) override;
  // Adds an item showing the text, carrying a copy of the data; answers its index.
  int AddItem(LPCTSTR shown, std::string_view data);
  int GetValue(CFeldInhalt& value) override;
  // Selects the item whose data starts with the value and 0x01: 0; without one the
  // selection is cleared and the answer is -1 (cannot show).
  int SetValue(const CFeldInhalt& value) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;

 private:
  const std::string* ItemText(int item) const;

  std::deque<std::string> texts_;  // stable addresses for the item data
};
