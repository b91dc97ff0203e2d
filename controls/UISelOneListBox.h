#pragma once
// List boxes whose value is one choice: CUISelOneListBox the item data (a number) of the
// selected item, CUISelOneTextListBox its text. Setting an empty value clears the
// selection (0), an unmatched one too (-1); reading without a selection answers 1 (empty).

#include "controls/UIListBox.h"

class CUISelOneListBox : public CUIListBox {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISelOneListBox::CreateUIObject; }

  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;
};

class CUISelOneTextListBox : public CUIListBox {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISelOneTextListBox::CreateUIObject; }

  // The selected item's text, trimmed; 1 when it is empty or nothing is selected.
  int GetValue(CFeldInhalt& value) override;
  // Selects the first item that begins with the text, without regard to case.
  int SetValue(const CFeldInhalt& value) override;
};
