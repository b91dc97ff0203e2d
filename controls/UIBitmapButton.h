#pragma once
// CUIBitmapButton: a push button that shows the bitmap its description names ("BitmapID",
// a number; without it the button is not created) beside, above, below or behind its
// caption ("BitmapAlignment": "Left", "Right", "Top", "Bottom", anything else centred),
// sized to its content. Its value is the pushed state; a click tells the form Clicked and
// ModifyComplete.

#include "controls/UIControlOf.h"
#include "platform/kit/BitmapButton.h"

class CUIBitmapButton : public CUIControlOf<SECBitmapButton> {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIBitmapButton::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  int GetValue(CFeldInhalt& value) override { return ReadPushedState(*this, value); }
  int SetValue(const CFeldInhalt& value) override { return WritePushedState(*this, value); }

  // Draws a 16 × 16 icon into the top left corner of the button's bitmap.
  void SetIcon(HICON icon);

  // The alignment code of a "BitmapAlignment" text (case counts); 4 for anything else.
  static int AlignmentOf(const std::optional<CString>& text);

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);

  DECLARE_MESSAGE_MAP()
};
