/*
 * Sizes the link to its caption, and on a click opens either the address set with SetURL or the
 * caption with the desktop handler. A successful open marks the link visited and repaints it; a
 * failed one beeps.
 */
#include "platform/mfc/MFCLinkCtrl.h"

#include "platform/system/DesktopOpen.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Sound.h"

IMPLEMENT_DYNAMIC(CMFCLinkCtrl, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCLinkCtrl, CMFCButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CMFCLinkCtrl::OnClicked)
END_MESSAGE_MAP()

void CMFCLinkCtrl::SizeToContent(BOOL vCenter, BOOL hCenter) {
  const CSize size = CaptionExtent();
  CRect rect;
  GetWindowRect(&rect);
  // GetWindowRect answers screen coordinates, but SetWindowPos on a child takes parent client
  // coordinates, so the rectangle is mapped first. A top-level window keeps screen ones.
  if (HWND parent = ::GetParent(m_hWnd)) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  const int x = hCenter ? rect.left + (rect.Width() - size.cx) / 2 : rect.left;
  const int y = vCenter ? rect.top + (rect.Height() - size.cy) / 2 : rect.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CMFCLinkCtrl::OnClicked() {
  CString target = m_strURL;
  if (target.IsEmpty()) GetWindowText(target);
  if (qv::OpenWithDesktop(target.GetString()).status == qv::DesktopOpenStatus::Started) {
    m_bVisited = TRUE;
    Invalidate();
  } else {
    ::MessageBeep(MB_ICONEXCLAMATION);
  }
  // FALSE lets the parent handle BN_CLICKED as well, whether or not the open succeeded.
  return FALSE;
}
