/*
 * Binds CMenu objects to menu handles through a per-thread handle map. FromHandle makes a
 * temporary wrapper for an unknown handle, DeleteTempMap discards those, and DestroyMenu detaches
 * before destroying.
 */
#include "platform/mfc/Menu.h"

#include <memory>

#include "platform/mfc/HandleMap.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

CHandleMap<CMenu, HMENU>& MenuMap() {
  thread_local CHandleMap<CMenu, HMENU> map(&CMenu::m_hMenu);
  return map;
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) {
  return MenuMap().FromHandle(menu, [] { return std::make_unique<CMenu>(); });
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) { return MenuMap().FromHandlePermanent(menu); }

void CMenu::DeleteTempMap() { MenuMap().DeleteTemporaries(); }

BOOL CMenu::Attach(HMENU menu) { return MenuMap().Attach(this, menu); }

HMENU CMenu::Detach() { return MenuMap().Detach(this); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first removes the map entry before the kernel menu is destroyed.
  return ::DestroyMenu(Detach());
}
