#pragma once
// SECWndBtn: a tool-bar button that is a window, such as a combo box. The bar makes it
// from its button map like every button and then asks it for its window; the window is
// a child of the bar and tells the bar's notification window what happens in it
// (SendNotification). Customising a bar (dragging buttons about) comes with the main
// frame's bars: until then the customise hooks take nothing, and a button off a bar has
// nobody to notify.

#include "platform/kit/StdBtn.h"
#include "platform/mfc/Wnd.h"

class SECWndBtn : public SECStdBtn {
 public:
  static constexpr int kTypeWindow = 6;  // the kit's type value of a window button

  SECWndBtn() = default;

  int GetType() const { return type_; }
  void SetType(int type) { type_ = type; }

  // The button's window.
  virtual CWnd* GetWnd() = 0;
  // Makes the button's window as a child of the parent (the bar).
  virtual BOOL CreateWnd(DWORD style, const RECT& rect, CWnd* parent, UINT id) = 0;

  // WM_COMMAND (id, code) from the button's window to the bar's notification window;
  // FALSE when the button is on no bar or the bar has no such window.
  BOOL SendNotification(UINT code, UINT id);

  // Customise hooks. A mouse message the hook takes (TRUE) never reaches the window.
  virtual BOOL OnCustomizeMouse(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void PrePaint() {}
  virtual void PostPaint() {}
  // The cursor while customising; null leaves the window's own.
  virtual HCURSOR GetCustomizeCursor() { return nullptr; }

 private:
  int type_ = kTypeWindow;
};
