#pragma once
// SECFrameWnd: the kit's frame window. Two switches say what the frame offers: a menu bar
// (the frame's window menu, shown through the kit's SECMenuBar) and customisable tool bars
// (the show/hide dialog of the tool-bar manager offers "Anpassen…").

#include "platform/mfc/FrameWnd.h"

class SECFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(SECFrameWnd)

 public:
  void SetBarSwitches(BOOL menuBar, BOOL customizableBars) {
    menuBar_ = menuBar;
    customizableBars_ = customizableBars;
  }
  BOOL HasMenuBar() const { return menuBar_; }
  BOOL HasCustomizableBars() const { return customizableBars_; }

 private:
  BOOL menuBar_ = FALSE;
  BOOL customizableBars_ = FALSE;
};
