#pragma once
// An MFC window class with the framework part and its drop field: its messages go through
// the framework's hooked window procedure, whose default is the MFC class's own procedure.
//
//   class CUICWnd : public CUIWndOf<CWnd> { ... };

#include "forms/UIDropWnd.h"
#include "platform/mfc/Wnd.h"

template <class WindowBase>
class CUIWndOf : public WindowBase, public CUIDropWnd {
 public:
  CUIWndOf() : CUIDropWnd(this) {}
  // The window goes first, while the framework part (and the description its children
  // were made from) still lives.
  ~CUIWndOf() override {
    if (this->m_hWnd) this->DestroyWindow();
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return HookedWindowProc(message, wParam, lParam);
  }
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return WindowBase::WindowProc(message, wParam, lParam);
  }
  using CUIWnd::GetDlgCtrlID;
  using CUIWnd::GetSafeHwnd;
  // Both notification handlers: the MFC window's (reflected messages) and the framework's.
  using CUIWnd::OnChildNotify;
  using WindowBase::OnChildNotify;
};
