#pragma once
// SECMenuBar: the menu bar of a kit frame. It is the frame's own window menu: the bar reads
// and replaces that menu and redraws it after its items changed.

#include "platform/mfc/Menu.h"

class CWnd;

class SECMenuBar {
 public:
  virtual ~SECMenuBar() = default;

  void Attach(CWnd* frame) { frame_ = frame; }
  CWnd* GetFrame() const { return frame_; }
  // The frame's window menu; null when the bar is not attached or the frame has none.
  CMenu* GetMenu() const;
  // Gives the frame this menu and destroys the one it had; FALSE when not attached.
  BOOL SetMenu(HMENU menu);
  // Redraws the bar after items were added, removed or changed.
  void Update();

 private:
  CWnd* frame_ = nullptr;
};
