/*
 * Widens the base size by the arrow's room, and on a click drops the button's menu from its lower
 * left corner and stores the returned command.
 */
#include "platform/mfc/MFCMenuButton.h"

IMPLEMENT_DYNAMIC(CMFCMenuButton, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCMenuButton, CMFCButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CMFCMenuButton::OnClicked)
END_MESSAGE_MAP()

CSize CMFCMenuButton::SizeToContent(BOOL calcOnly) {
  CSize size = CMFCButton::SizeToContent(TRUE);
  size.cx += kArrowRoom;
  if (!calcOnly) Resize(size);
  return size;
}

BOOL CMFCMenuButton::OnClicked() {
  // Reset first, so a click with no menu leaves 0 rather than an earlier choice.
  m_nMenuResult = 0;
  if (!m_hMenu) return FALSE;
  CRect rect;
  GetWindowRect(&rect);
  const HWND owner = ::GetParent(m_hWnd) ? ::GetParent(m_hWnd) : m_hWnd;
  m_nMenuResult = ::TrackPopupMenu(m_hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, rect.left,
                                   rect.bottom, 0, owner, nullptr);
  return m_nMenuResult == 0;  // FALSE lets the parent hear of the choice
}
