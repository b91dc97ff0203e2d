/*
 * Wraps a standard button as a form field: check boxes and radio buttons give their check state as
 * the value, and other buttons give their caption. It answers the form's query for the default
 * button and its restyling, and marks standard command buttons so they send no completion notice.
 */
#include "controls/UIButton.h"

#include "platform/win32/StandardControls.h"

namespace {

// These are the check box, radio button and three-state styles in the range BS_CHECKBOX to
// BS_AUTO3STATE.
bool IsCheckType(DWORD type) { return type >= BS_CHECKBOX && type <= BS_AUTO3STATE; }

bool IsPushType(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

}  // namespace

CUIWnd* CUIButton::CreateUIObject() { return new CUIButton; }

void CUIButton::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  const DWORD type = ButtonType();
  switch (cmd.GetId()) {
    case kCmdCommandReflect:
      NotifyWhenClicked(*this, cmd);
      break;
    case kCmdGetDefPushButton: {
      // Only a default push button claims it: an owner-drawn button is never the default.
      auto& query = static_cast<CZANCmd_GetDefPushButton&>(cmd);
      // The first default push button to answer keeps the query; later ones leave it.
      if (type == BS_DEFPUSHBUTTON && !query.button) query.button = m_hWnd;
      break;
    }
    case kCmdSetDefPushButton:
      // Restyling an owner-drawn button would lose its drawing.
      if (IsPushType(type)) {
        const bool isDefault = GetDlgCtrlID() == static_cast<CZANCmd_SetDefPushButton&>(cmd).ctrlId;
        // Every push button hears the id: the one that matches becomes the default and the others
        // become plain.
        SendMessage(BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
      }
      break;
    case kCmdApplyNoneLayoutInfo:
      // The standard commands (OK, Cancel, ...) end an exchange; they complete nothing.
      if ((IsPushType(type) || type == BS_OWNERDRAW) && GetDescription() && GetDescription()->GetCtrlId() < 100)
        SetUIFlags(kUINoCompletionNotice);
      break;
    default:
      break;
  }
  if (!cmd.IsHandled()) CUIDropWnd::OnCmd(cmd);
}

int CUIButton::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  const RECT rect = DescribedCreationRect(description);
  return Create(description.GetText(), description.GetStyle(), rect, cmd.parentWnd,
                static_cast<UINT>(description.GetCtrlId()))
             ? 0
             : -1;
}

int CUIButton::GetValue(CFeldInhalt& value) {
  if (IsCheckType(ButtonType())) {
    // The check state as a number, so 1 for checked and 2 for indeterminate.
    value.SetLong(GetCheck());
  } else {
    CString text;
    GetWindowText(text);
    value.SetText(text);
  }
  return 0;
}

int CUIButton::SetValue(const CFeldInhalt& value) {
  if (IsCheckType(ButtonType()))
    SetCheck(value.GetLong());
  else
    SetWindowText(value.GetText());
  return 0;
}
