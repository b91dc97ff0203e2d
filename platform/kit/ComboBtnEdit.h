#pragma once
// SECComboBtnEdit: the edit child of a combo box that sits on a tool bar, subclassed so
// that the button it belongs to is known from the edit window.

#include "platform/mfc/Edit.h"

class SECWndBtn;

class SECComboBtnEdit : public CEdit {
 public:
  // Subclasses the edit window for the button.
  BOOL SubclassEdit(HWND edit, SECWndBtn* button);
  SECWndBtn* GetButton() const { return button_; }

 private:
  SECWndBtn* button_ = nullptr;
};
