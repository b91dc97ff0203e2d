/*
 * Keeps a sub-dialog's radio buttons working as one field whose value is a position in the group.
 * RadioButtons rebuilds the group from the child windows on each call, so SetValue, GetValue and
 * OnCommand all see the same order. SetValue and GetValue pass each button's checked state through
 * that button's own field value. OnCommand checks the clicked button alone and then reports
 * ModifyComplete.
 */
#include "controls/UIRadioButton.h"

#include <algorithm>

#include "controls/UIButton.h"
#include "forms/UICtrl.h"

CUIWnd* CUIRadioButton::CreateUIObject() { return new CUIRadioButton; }

std::vector<CUIButton*> CUIRadioButton::RadioButtons() const {
  std::vector<CUIButton*> buttons;
  // Children are taken in window order, and the position here is the value, so reordering the
  // child windows renumbers the group.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    auto* button = dynamic_cast<CUIButton*>(CUIWndFromHwnd(child));
    const CUICtrl* description = button ? button->GetDescription() : nullptr;
    if (description && (description->GetStyle() & BS_TYPEMASK) == BS_RADIOBUTTON) buttons.push_back(button);
  }
  return buttons;
}

void CUIRadioButton::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  // This command is answered here with 0 and is not passed to the base sub-dialog.
  if (cmd.GetId() == kCmdDataExchangeComplete) {
    cmd.SetResult(0);
    return;
  }
  CSubDialogDrop::OnCmd(cmd);
}

int CUIRadioButton::SetValue(const CFeldInhalt& value) {
  const int32_t checked = value.GetLong();
  const std::vector<CUIButton*> buttons = RadioButtons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    CFeldInhalt state;
    // Example: the value 2 over four buttons gives the third button 1 and leaves the others with
    // an empty state.
    if (static_cast<int32_t>(i) == checked) state.SetLong(1);
    buttons[i]->SetFieldValue(state);
  }
  return 0;
}

int CUIRadioButton::GetValue(CFeldInhalt& value) {
  const std::vector<CUIButton*> buttons = RadioButtons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    CFeldInhalt state;
    // The first button that reads 1 wins; a button whose read fails counts as unchecked.
    if (buttons[i]->GetFieldValue(state) == 0 && state.GetLong() == 1) {
      value.SetLong(static_cast<int32_t>(i));
      return 0;
    }
  }
  return 1;
}

BOOL CUIRadioButton::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    // While the group is being created, the click is swallowed with no notice and no base
    // handling.
    if (TestUIFlags(kUIBeingCreated)) return TRUE;
    // Only a click of one of the group's radio buttons moves the check.
    const auto sender = reinterpret_cast<HWND>(lParam);
    const std::vector<CUIButton*> buttons = RadioButtons();
    if (std::any_of(buttons.begin(), buttons.end(), [&](CUIButton* b) { return b->m_hWnd == sender; }))
      for (CUIButton* button : buttons) button->SetCheck(button->m_hWnd == sender ? BST_CHECKED : BST_UNCHECKED);
  }
  // Every command that is not a swallowed click reaches this line, not only clicks.
  NotifyChild(kNotifyModifyComplete);
  return CSubDialogDrop::OnCommand(wParam, lParam);
}
