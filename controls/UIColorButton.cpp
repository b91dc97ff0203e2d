/*
 * Wraps the palette colour button as a form field: it is created from the description, its value
 * is the colour as an unsigned number, and change notices come from UpdateColor rather than from
 * the click.
 */
#include "controls/UIColorButton.h"

#include "controls/FrameControlStrings.h"
#include "platform/mfc/String.h"

CUIWnd* CUIColorButton::CreateUIObject() { return new CUIColorButton; }

int CUIColorButton::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  const RECT rect = DescribedCreationRect(description);
  if (!Create(description.GetText(), description.GetStyle(), rect, cmd.parentWnd,
              static_cast<UINT>(description.GetCtrlId())))
    return -1;
  CString other;
  // The caption of the palette's other-colours button is read from a string resource.
  other.LoadString(IDS_OTHER_COLOURS);
  EnableOtherButton(other, FALSE, TRUE);
  return 0;
}

int CUIColorButton::GetValue(CFeldInhalt& value) {
  value.SetUnsigned(GetColor());
  return 0;
}

int CUIColorButton::SetValue(const CFeldInhalt& value) {
  SetColor(value.GetUnsigned());
  return 0;
}

void CUIColorButton::UpdateColor(COLORREF color) {
  CMFCColorButton::UpdateColor(color);
  NotifyChild(kNotifyClicked);
  NotifyChild(kNotifyModifyComplete);
}
