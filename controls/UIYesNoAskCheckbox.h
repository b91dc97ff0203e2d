#pragma once
// CUIYesNoAskCheckbox: a three-state check box whose third state means "ask": its value is
// 0 (no), 1 (yes) or 2 (ask), and the ask state shows a question mark in the box.

#include "controls/UIButton.h"

class CUIYesNoAskCheckbox : public CUIButton {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIYesNoAskCheckbox::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Draws the question mark over the box when the state is ask (on the button face while
  // pressed); answers the check state.
  int DrawAskMark(bool pressed);
};
