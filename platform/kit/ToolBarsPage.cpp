/*
 * Puts the bar list on a property page: the template is built once in the constructor, without
 * buttons, and handed to the page through m_psp.
 */
#include "platform/kit/ToolBarsPage.h"

#include "platform/kit/ToolBarList.h"
#include "platform/kit/ToolBarManager.h"
#include "platform/win32/WindowStyles.h"

SECToolBarsPage::SECToolBarsPage(SECToolBarManager& manager)
    : manager_(manager),
      template_(qv::kit::BarListTemplate(WS_CHILD | WS_CAPTION | WS_DISABLED, "Symbolleisten", manager, {})) {
  // pResource points into template_, so the bytes must live as long as the page.
  m_psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(template_.data());
}

BOOL SECToolBarsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  qv::kit::ShowBarChecks(m_hWnd, manager_);
  return TRUE;
}

BOOL SECToolBarsPage::OnApply() {
  qv::kit::ApplyBarChecks(m_hWnd, manager_);
  return CPropertyPage::OnApply();
}

BOOL SECToolBarsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Only clicks on the boxes of the manager's bars mark the page changed; other commands just go
  // on.
  if (HIWORD(wParam) == BN_CLICKED && id >= qv::kit::kFirstBarCheckId &&
      id < qv::kit::kFirstBarCheckId + static_cast<UINT>(manager_.GetBarCount()))
    SetModified();
  return CPropertyPage::OnCommand(wParam, lParam);
}
