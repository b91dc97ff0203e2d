#pragma once
// A cell control that hosts a window: the window is shown over the current cell while
// the cell is edited; every other cell of the control is drawn as static text.

#include "platform/grid/GXControl.h"

class CGXWndWrapper : public CGXStatic {
 public:
  // destroyWindow: the wrapper destroys the window with itself. The window lies inside
  // the cell's grid lines, so there is nothing to invert while the cell is active.
  CGXWndWrapper(CGXBrowserWnd* grid, CWnd* window, bool destroyWindow, bool canActivate, bool invertBorders);
  ~CGXWndWrapper() override;

  CWnd* GetWndPtr() const override { return window_; }
  void Init(ROWCOL row, ROWCOL col) override;
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
  void Show() override;
  void Hide() override;
  // The window's place: the cell inside its grid lines.
  RECT GetCellRect(ROWCOL row, ROWCOL col) override;
  bool CanActivate() const { return canActivate_; }

 private:
  CWnd* window_;
  bool destroyWindow_;
  bool canActivate_;
};
