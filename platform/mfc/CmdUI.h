#pragma once
// CCmdUI: asks a command's update handler (ON_UPDATE_COMMAND_UI) for the state of one user
// interface item - a menu item, a control, a bar pane - and applies what the handler says.

#include "platform/win32/WindowTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetText(LPCTSTR text);
  // Lets the update travel on to the next command target of the route.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks the target's route for the item's state. Without an update handler, and with
  // disableIfNoHandler, the item is disabled unless the route has a command handler.
  void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  // Updates every command item of a popup menu (not its sub-menus) through the target.
  static void UpdateMenu(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;            // the item's position in m_pMenu
  CMenu* m_pMenu = nullptr;     // the menu of the item, or null
  CWnd* m_pOther = nullptr;     // the window of the item, or null
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
};

// Records whether a command is enabled; a menu or accelerator command is checked with it
// before it is carried out.
class CTestCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int) override {}
  void SetText(LPCTSTR) override {}

  BOOL m_bEnabled = TRUE;
};
