/*
 * Shared helpers for the form controls: the creation rectangle from a description, the test for a
 * reflected command code, the click notices, and a button's pushed state as a 0 or 1 value.
 */
#include "controls/UIControlOf.h"

#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"

RECT DescribedCreationRect(const CUICtrl& description) {
  RECT rect{};
  GetRectWithMargins(description.GetLayout(), rect);
  RectFromHundredths(rect);
  ::AdjustWindowRect(&rect, description.GetStyle(), !description.GetMenu().IsEmpty());
  return rect;
}

bool IsReflectedCommand(const CZANCmd& cmd, WORD code) {
  return cmd.GetId() == kCmdCommandReflect && static_cast<const CZANCmd_WM_COMMAND_Reflect&>(cmd).code == code;
}

bool NotifyWhenClicked(CUIWnd& control, const CZANCmd& cmd) {
  if (!IsReflectedCommand(cmd, BN_CLICKED)) return false;
  control.NotifyChild(kNotifyClicked);
  control.NotifyChild(kNotifyModifyComplete);
  return true;
}

int ReadPushedState(const CButton& button, CFeldInhalt& value) {
  // A checked or pushed state reads as 1 and anything else as 0. Writing sets the pushed state
  // from any non-zero number.
  value.SetLong((button.GetState() & (BST_CHECKED | BST_PUSHED)) ? 1 : 0);
  return 0;
}

int WritePushedState(CButton& button, const CFeldInhalt& value) {
  button.SetState(value.GetLong() != 0);
  return 0;
}
