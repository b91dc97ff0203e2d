#pragma once
// CTabCtrl: the framework object of a kernel tab control (a row of tabs over a display
// area).

#include "platform/mfc/Wnd.h"
#include "platform/win32/CommonControls.h"

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  using CWnd::Create;  // the base's forms stay callable
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  // Answers the new tab's index, -1 on failure.
  LONG InsertItem(int index, LPCTSTR text);
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, index)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  // Answers the tab selected before; never notifies.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, index)); }
  // larger: the window rectangle around a display area; else the display area of a window
  // rectangle.
  void AdjustRect(BOOL larger, RECT* rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
};
