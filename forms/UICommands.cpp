/*
 * Gives every command class its runtime type information and implements the few commands that
 * carry their own logic. The find, list and default-button commands start a broadcast from a
 * window, then read back the answer that handlers left in their fields. The child notification
 * turns its id into a name for display.
 */
#include "forms/UICommands.h"

#include "forms/UICtrl.h"
#include "forms/UIWnd.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/DialogManager.h"

// Each class is registered as deriving from CZANCmd, so a handler can test which command it
// received before it reads the payload.
IMPLEMENT_DYNAMIC(CUICreatePara, CZANCmd)
IMPLEMENT_DYNAMIC(CUISetFontCmd, CZANCmd)
IMPLEMENT_DYNAMIC(CUICreateChildrenCmd, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_FindChildCtrl, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_ListChildCtrl, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_ParentDestroy, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmdGetCUIWnd, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_GetCZANCmdTarget, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_ApplyLayout, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_ApplyNoneLayoutInfo, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_SetUIFlags, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_UIFlagsChanged, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_CWnd_SubclassWindow, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_OnFormatWert, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_GetModifyFlag, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_FlushDirtyItems, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_UIWndKonfig, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_UIDataExchangeComplete, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_LeaveField, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_EnterChild, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_LeaveChild, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_SetDefPushButton, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_GetDefPushButton, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_DoDrop, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_WM_SIZE, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_WM_COMMAND_Reflect, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_SetGetFOCUS_AfterMM, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmdChildNotify, CZANCmd)
IMPLEMENT_DYNAMIC(CZANCmd_KeyFromCol, CZANCmd)

CUIWnd* CZANCmd_FindChildCtrl::Broadcast() {
  // After the broadcast, found is still null unless Match recorded a control along the way.
  BroadcastZanCmd(*this, window);
  return found;
}

void CZANCmd_FindChildCtrl::Match(CUIWnd& control) {
  // The first match wins: once found is set, every later control is skipped. Id -1 matches any id,
  // and an empty name matches any name.
  if (found || (id != -1 && control.GetDlgCtrlID() != id)) return;
  if (!name.IsEmpty()) {
    const CUICtrl* description = control.GetDescription();
    // A control without a description can never match a non-empty name.
    if (!description || description->GetName() != name) return;
  }
  found = &control;
}

void CZANCmd_ListChildCtrl::Broadcast() { BroadcastZanCmd(*this, window); }

void CZANCmd_SetDefPushButton::Broadcast() {
  if (!form) return;
  // The descendants hear the command before DM_SETDEFID reaches the form, and a null form gets
  // neither.
  BroadcastZanCmd(*this, form->GetCWnd());
  ::SendMessage(form->GetSafeHwnd(), DM_SETDEFID, static_cast<WPARAM>(ctrlId), 0);
}

HWND CZANCmd_GetDefPushButton::Broadcast() {
  // With a null form nothing is broadcast and the answer stays null.
  if (form) BroadcastZanCmd(*this, form->GetCWnd());
  return button;
}

void CZANCmdChildNotify::Describe(CString& text) const {
  switch (GetId()) {
    case kNotifyKillFocus: text = "KillFocus"; break;
    case kNotifySetFocus: text = "SetFocus"; break;
    case kNotifyModify: text = "Modify"; break;
    case kNotifyClicked: text = "Clicked"; break;
    case kNotifyModifyComplete: text = "ModifyComplete"; break;
    // Other codes, such as kNotifyReturn (0x5006), are printed in decimal, here 20486.
    default: text.Format("Unbekannte Benachrichtigung %d", GetId());
  }
}
