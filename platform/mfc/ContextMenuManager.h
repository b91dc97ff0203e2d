#pragma once
// CContextMenuManager (CWinAppEx::GetContextMenuManager): shows a popup menu for an owner
// window. The owner's update handlers set the items' state as the menu opens
// (WM_INITMENUPOPUP); the chosen command is sent to the owner.

#include "platform/win32/WindowTypes.h"

class CWnd;

class CContextMenuManager {
 public:
  // The command goes to the owner with ownMessage, else to the main window (the owner when
  // there is none). FALSE when the menu cannot be shown.
  BOOL ShowPopupMenu(HMENU popup, int x, int y, CWnd* owner, BOOL ownMessage = FALSE, BOOL rightAlign = FALSE);
  // The command chosen (0: none), without sending it.
  UINT TrackPopupMenu(HMENU popup, int x, int y, CWnd* owner, BOOL rightAlign = FALSE);
};
