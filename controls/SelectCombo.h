#pragma once
// CSelectCombo: a drop-down list whose items carry 32-bit keys that the owner fills; the
// field value is the key of the selected item, and an item with key -1 reads empty.

#include "controls/UIComboBox.h"

class CSelectCombo : public CUIComboBox {
  DECLARE_DYNCREATE(CSelectCombo)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CSelectCombo::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int GetValue(CFeldInhalt& value) override;
  // Selects the item of the key: 0; a key no item has clears the selection and answers
  // -1 (cannot show), so that the next save does not write the previous record's key.
  int SetValue(const CFeldInhalt& value) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;

 private:
  // The first item whose key is the value's number, or CB_ERR.
  int FindKey(const CFeldInhalt& value) const;
};
