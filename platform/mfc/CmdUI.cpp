/*
 * Applies an update handler's answers to the item a CCmdUI stands for: a menu item addressed by
 * position, or a window. DoUpdate asks the target's route for the state. When the route has no
 * update handler and disableIfNoHandler is set, it disables the item if the route has no command
 * handler either. UpdateMenu runs DoUpdate over the items of one popup. CTestCmdUI only records
 * the enabled state.
 */
#include "platform/mfc/CmdUI.h"

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/StandardControls.h"

void CCmdUI::Enable(BOOL on) {
  // The flag is set even when there is neither a menu nor a window, so DoUpdate knows the handler
  // decided the enabled state itself.
  m_bEnableChanged = TRUE;
  if (m_pMenu) {
    // A disabled menu item gets both MF_DISABLED and MF_GRAYED.
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
  } else if (m_pOther) {
    // A control that loses its enabled state gives the focus to the next one first.
    if (!on && ::GetFocus() == m_pOther->m_hWnd)
      if (HWND next = ::GetNextDlgTabItem(::GetParent(m_pOther->m_hWnd), m_pOther->m_hWnd, FALSE))
        ::SetFocus(next);
    m_pOther->EnableWindow(on);
  }
}

void CCmdUI::SetCheck(int check) {
  if (m_pMenu) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
    // BM_SETCHECK goes only to windows whose WM_GETDLGCODE answer includes DLGC_BUTTON; other
    // windows ignore the check. A check of 2 passes through as the button's indeterminate state.
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
  }
}

void CCmdUI::SetText(LPCTSTR text) {
  if (m_pMenu) {
    // ModifyMenu replaces the item's flags, so the grayed, disabled and checked bits are read
    // first and passed back in.
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
  } else if (m_pOther && qv::GetWindowTextString(m_pOther->m_hWnd) != (text ? text : "")) {
    // The text is sent only when it differs from the current one, with a null text treated as
    // empty.
    m_pOther->SetWindowText(text);
  }
}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  // An item with id 0 has no command to ask about.
  if (m_nID == 0) return;
  m_bEnableChanged = FALSE;
  // OnCmdMsg answers FALSE both when no update handler exists and when the handler called
  // ContinueRouting, so both cases fall through to the check below.
  if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr)) return;
  if (disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info;
    // The handler-info form only probes the route for a command handler. The item is enabled
    // exactly when one exists.
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
}

void CCmdUI::UpdateMenu(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler) {
  CCmdUI item;
  item.m_pMenu = popup;
  const UINT count = popup->GetMenuItemCount();
  // m_nIndex serves as the loop counter and as the position that Enable, SetCheck and SetText
  // address.
  for (item.m_nIndex = 0; item.m_nIndex < count; ++item.m_nIndex) {
    item.m_nID = popup->GetMenuItemID(static_cast<int>(item.m_nIndex));
    if (item.m_nID == 0 || item.m_nID == static_cast<UINT>(-1)) continue;  // separator or sub-menu
    // Commands at or above kFirstSystemCommandId are never disabled just because no handler is
    // found.
    item.DoUpdate(target, disableIfNoHandler && item.m_nID < kFirstSystemCommandId);
  }
}

void CTestCmdUI::Enable(BOOL on) {
  // Only the state is recorded; no window or menu is touched.
  m_bEnabled = on;
  m_bEnableChanged = TRUE;
}
