#pragma once
// CAnsatzAnzeigenEdit: the read-only text field of the calculation display window, on a
// light grey background.

#include "controls/EditDrop.h"
#include "platform/win32/GdiTypes.h"

// The display window's background.
inline constexpr COLORREF kAnsatzAnzeigeBackground = RGB(240, 240, 240);

class CAnsatzAnzeigenEdit : public CEditDrop {
  DECLARE_DYNCREATE(CAnsatzAnzeigenEdit)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CAnsatzAnzeigenEdit::CreateUIObject; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()
};
