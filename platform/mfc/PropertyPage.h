#pragma once
// CPropertyPage and CMFCPropertyPage: one page of a property sheet, a child dialog made
// from an in-memory template when the sheet first shows it.
//
// The sheet asks the page: OnSetActive when it is shown (the first time after
// OnInitDialog loaded the controls, later it loads them again), OnKillActive before it
// is left (saves the controls; FALSE keeps the page), OnApply for OK and Apply (the
// default calls OnOK; FALSE keeps the sheet open on this page) and OnCancel. In a wizard
// Back and Next ask OnWizardBack/OnWizardNext (-1 stays, 0 moves one page) and Finish
// asks OnWizardFinish.

#include "platform/mfc/Dialog.h"

inline constexpr DWORD PSP_DLGINDIRECT = 0x0001;  // pResource is the template
inline constexpr DWORD PSP_USETITLE = 0x0008;     // pszTitle, not the template's caption, names the tab

// What the sheet needs of a page.
struct PROPSHEETPAGE {
  DWORD dwSize = sizeof(PROPSHEETPAGE);
  DWORD dwFlags = PSP_DLGINDIRECT;
  const DLGTEMPLATE* pResource = nullptr;
  LPCSTR pszTitle = nullptr;
  LPARAM lParam = 0;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  // The template stays the caller's and must live as long as the page; a title replaces
  // the template's caption on the tab.
  explicit CPropertyPage(const DLGTEMPLATE* dialogTemplate = nullptr, LPCTSTR title = nullptr);
  // Leaves its sheet.
  ~CPropertyPage() override;

  PROPSHEETPAGE m_psp;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  // The page's part of OK and Cancel; they never end the page's own dialog.
  void OnOK() override {}
  void OnCancel() override {}
  // The sheet runs the dialog keys (Tab, Enter, Escape) for all its pages.
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  virtual LRESULT OnWizardBack() { return 0; }
  virtual LRESULT OnWizardNext() { return 0; }
  virtual BOOL OnWizardFinish() { return TRUE; }

  // Marks the page changed; the sheet's Apply button is enabled while a page is.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bModified; }
  // The sheet the page was added to, or null.
  CPropertySheet* GetSheet() const { return m_pSheet; }
  // The text of its tab.
  CString GetTitle() const;

 private:
  friend class CPropertySheet;

  CString m_strTitle;
  CPropertySheet* m_pSheet = nullptr;
  BOOL m_bFirstSetActive = TRUE;
  BOOL m_bModified = FALSE;
};

class CMFCPropertyPage : public CPropertyPage {
  DECLARE_DYNAMIC(CMFCPropertyPage)

 public:
  using CPropertyPage::CPropertyPage;
};
