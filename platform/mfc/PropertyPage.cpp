/*
 * Implements the page's side of the sheet protocol. Controls are reloaded on every activation
 * after the first and saved on leaving. A modified flag drives the sheet's Apply button. The page
 * leaves its sheet when it is destroyed.
 */
#include "platform/mfc/PropertyPage.h"

#include "platform/mfc/PropertySheet.h"
#include "platform/win32/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CMFCPropertyPage, CPropertyPage)

CPropertyPage::CPropertyPage(const DLGTEMPLATE* dialogTemplate, LPCTSTR title) {
  m_psp.pResource = dialogTemplate;
  if (title) {
    m_strTitle = title;
    // pszTitle points into the page's own copy, so the caller's string need not outlive the page.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strTitle;
  }
}

CPropertyPage::~CPropertyPage() {
  if (m_pSheet) m_pSheet->RemovePage(this);
}

BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) {
    m_bFirstSetActive = FALSE;  // OnInitDialog has just loaded the controls
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
  m_bModified = changed;
  if (m_pSheet) m_pSheet->UpdateApplyButton();
}

CString CPropertyPage::GetTitle() const {
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return m_psp.pszTitle;
  // Without its own title, the tab shows the template's caption, or nothing when the template
  // cannot be parsed.
  const auto parsed = qv::ParseDialogTemplate(m_psp.pResource);
  return parsed ? CString(parsed->title.c_str()) : CString();
}
