#pragma once
// CToolTipCtrl: the framework object of a kernel tooltip. Tools are windows: a tool's
// tip belongs to the tool's parent, which answers the text request (TTN_GETDISPINFO) for
// a tool added without text.

#include "platform/mfc/Wnd.h"
#include "platform/win32/CommonControls.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  // A tooltip popup owned by the parent's top-level window.
  using CWnd::Create;  // the base's forms stay callable
  virtual BOOL Create(CWnd* parent, DWORD style = 0);

  // The default text asks the tool's parent each time the tip shows.
  BOOL AddTool(CWnd* tool, LPCTSTR text = LPSTR_TEXTCALLBACK);
  void DelTool(CWnd* tool);
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
  // Longer texts break into lines of at most that width (-1: one line); answers the old width.
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
  int GetMaxTipWidth() const { return static_cast<int>(SendMessage(TTM_GETMAXTIPWIDTH)); }
  // The mouse messages of the tools reach the tip only through here.
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }

 private:
  static TOOLINFO ToolOf(CWnd* tool);
};
