/*
 * Reads, replaces and redraws the attached frame's window menu through the Win32 menu calls, and
 * does nothing while no frame window exists.
 */
#include "platform/kit/MenuBar.h"

#include "platform/mfc/Wnd.h"

CMenu* SECMenuBar::GetMenu() const {
  if (!frame_ || !frame_->m_hWnd) return nullptr;
  const HMENU menu = ::GetMenu(frame_->m_hWnd);
  return menu ? CMenu::FromHandle(menu) : nullptr;
}

BOOL SECMenuBar::SetMenu(HMENU menu) {
  if (!frame_ || !frame_->m_hWnd) return FALSE;
  const HMENU old = ::GetMenu(frame_->m_hWnd);
  if (!::SetMenu(frame_->m_hWnd, menu)) return FALSE;
  // The old menu is destroyed only once the new one is set, and only when it differs, so setting
  // the current menu again keeps it alive.
  if (old && old != menu) ::DestroyMenu(old);
  return TRUE;
}

void SECMenuBar::Update() {
  if (frame_ && frame_->m_hWnd) ::DrawMenuBar(frame_->m_hWnd);
}
