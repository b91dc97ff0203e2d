#pragma once
// CSpinButtonCtrl: the framework object of an up-down control (UPDOWN_CLASS).

#include "platform/comctl/UpDownControl.h"
#include "platform/mfc/Wnd.h"

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  using CWnd::Create;
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The 16-bit range: the lower bound may lie above the upper one.
  void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELONG(upper, lower)); }
  void GetRange(int& lower, int& upper) const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
  int SetPos(int position) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, position)); }
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS32)); }
};
