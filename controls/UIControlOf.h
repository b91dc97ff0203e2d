#pragma once
// The frame every simple form control is built on: an MFC (or kit) window class joined
// with the framework part. Its creation rectangle comes from the description's layout, and
// the description's extended style is added to the window it creates (unless the class
// sets its own, as the menu and link buttons do).
//
//   class CUIButton : public CUIControlOf<CButton> { ... };

#include "forms/UICommands.h"
#include "forms/UICtrl.h"
#include "forms/UIWndOf.h"
#include "platform/mfc/Button.h"

// The described window's outer rectangle in pixels: the placed rectangle grown by the
// frame border, adjusted to the described style and menu.
RECT DescribedCreationRect(const CUICtrl& description);

// A reflected BN_CLICKED tells the form: Clicked, then ModifyComplete, each naming the
// control. Answers whether the command was that click; it goes on either way.
bool NotifyWhenClicked(CUIWnd& control, const CZANCmd& cmd);

// The pushed state as a button's value: 1 when checked or pushed, else 0 (the focus bit is
// no value). Setting a non-zero value shows the button pushed.
int ReadPushedState(const CButton& button, CFeldInhalt& value);
int WritePushedState(CButton& button, const CFeldInhalt& value);

// Creates a richer button from its description with the fixed style WS_CHILD | WS_VISIBLE;
// the described style only adjusts the rectangle.
template <class Button>
bool CreateShownButton(Button& button, const CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  return button.Create(description.GetText(), WS_CHILD | WS_VISIBLE, DescribedCreationRect(description),
                       cmd.parentWnd, static_cast<UINT>(description.GetCtrlId()));
}

// Whether the command is the reflected WM_COMMAND with that notification code.
bool IsReflectedCommand(const CZANCmd& cmd, WORD code);

template <class WindowBase, bool kAddsDescribedExStyle = true>
class CUIControlOf : public CUIWndOf<WindowBase> {
 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override {
    if (!WindowBase::PreCreateWindow(create)) return FALSE;
    if constexpr (kAddsDescribedExStyle) {
      if (const CUICtrl* description = this->GetDescription()) create.dwExStyle |= description->GetExStyle();
    }
    return TRUE;
  }
};
