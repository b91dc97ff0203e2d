/*
 * Makes heap tooltips handed out through the caller's pointer and frees them again.
 */
#include "platform/mfc/TooltipManager.h"

#include <memory>

BOOL CTooltipManager::CreateToolTip(CToolTipCtrl*& tip, CWnd* parent, UINT) {
  tip = nullptr;
  if (!parent || !::IsWindow(parent->m_hWnd)) return FALSE;
  auto created = std::make_unique<CToolTipCtrl>();
  // On failure the unique_ptr frees the object and tip stays null.
  if (!created->Create(parent)) return FALSE;
  tip = created.release();
  return TRUE;
}

void CTooltipManager::DeleteToolTip(CToolTipCtrl*& tip) {
  delete tip;  // ~CWnd destroys a window still attached
  tip = nullptr;
}
