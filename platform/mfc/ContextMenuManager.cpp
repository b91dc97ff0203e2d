/*
 * Shows a popup menu at a screen point for an owner window and reports or sends the chosen
 * command. TrackPopupMenu only returns the command. ShowPopupMenu sends it as WM_COMMAND.
 */
#include "platform/mfc/ContextMenuManager.h"

#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"

BOOL CContextMenuManager::ShowPopupMenu(HMENU popup, int x, int y, CWnd* owner, BOOL ownMessage, BOOL rightAlign) {
  // An invalid menu handle or a missing owner is refused before anything is shown.
  if (!::IsMenu(popup) || !owner) return FALSE;
  // A command of 0 means the menu was dismissed, and nothing is sent.
  if (const UINT command = TrackPopupMenu(popup, x, y, owner, rightAlign)) {
    CWnd* target = ownMessage ? owner : AfxGetMainWnd();
    (target ? target : owner)->SendMessage(WM_COMMAND, command);
  }
  return TRUE;
}

UINT CContextMenuManager::TrackPopupMenu(HMENU popup, int x, int y, CWnd* owner, BOOL rightAlign) {
  // TPM_RETURNCMD makes the system call return the chosen id instead of posting it.
  // TPM_RIGHTBUTTON lets either mouse button choose.
  const UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | (rightAlign ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
  return static_cast<UINT>(::TrackPopupMenu(popup, flags, x, y, 0, owner->m_hWnd, nullptr));
}
