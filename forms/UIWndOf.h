#pragma once
// An MFC window class with the framework part: its messages go through the framework's
// hooked window procedure, whose default is the MFC class's own procedure.
//
//   class CUICWnd : public CUIWndOf<CWnd> { ... };

#include "forms/UIWnd.h"
#include "platform/mfc/Wnd.h"

template <class WindowBase>
class CUIWndOf : public WindowBase, public CUIWnd {
 public:
  CUIWndOf() : CUIWnd(this) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return HookedWindowProc(message, wParam, lParam);
  }
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return WindowBase::WindowProc(message, wParam, lParam);
  }
  using CUIWnd::GetDlgCtrlID;
  using CUIWnd::GetSafeHwnd;
};
