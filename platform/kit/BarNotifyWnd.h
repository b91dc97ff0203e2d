#pragma once
// SECBarNotifyWnd: the hidden window a tool bar names to its window buttons
// (SECButtonBar::GetNotifyWnd). What the buttons' windows report to it (WM_COMMAND,
// WM_NOTIFY) goes on unchanged to the target window, usually the frame, so the frame's
// handlers see a tool-bar combo like any control of its own.

#include "platform/mfc/Wnd.h"

class SECBarNotifyWnd : public CWnd {
 public:
  using CWnd::Create;  // the base's forms stay callable
  // A hidden window owned by the target; FALSE when it cannot be made.
  BOOL Create(HWND target);
  HWND GetTarget() const { return target_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND target_ = nullptr;
};
