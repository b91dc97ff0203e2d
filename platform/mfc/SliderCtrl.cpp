/*
 * Creates the trackbar window, sets and reads its range as two separate messages, and attaches a
 * buddy window by its handle.
 */
#include "platform/mfc/SliderCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(TRACKBAR_CLASS, nullptr, style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
  // Only the second message carries the caller's redraw flag, so the control repaints at most
  // once.
  SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
  SendMessage(TBM_SETRANGEMAX, redraw, maximum);
}

void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
  minimum = GetRangeMin();
  maximum = GetRangeMax();
}

CWnd* CSliderCtrl::SetBuddy(CWnd* buddy, BOOL left) {
  // A null buddy sends a null handle. The handle the control answers is mapped back to a framework
  // object.
  return FromHandle(reinterpret_cast<HWND>(
      SendMessage(TBM_SETBUDDY, static_cast<WPARAM>(left), reinterpret_cast<LPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}
