#pragma once
// CPropertySheet and CMFCPropertySheet: a dialog with a tab control whose tabs show the
// added pages, one at a time, and OK, Cancel and Apply below; in wizard mode the tabs are
// hidden and Back, Next (or Finish) and Cancel lead through the pages.
//
// A page's window is made when the page is first shown. Changing the page (a tab click,
// Ctrl+Tab, SetActivePage, Back, Next) first asks the current page's OnKillActive, whose
// FALSE keeps it; then the new page's OnSetActive, whose FALSE keeps the old page shown.
// OK and Apply leave the current page the same way, then ask every page made so far for
// OnApply (a FALSE shows that page and keeps the sheet open); OK then ends the sheet with
// IDOK. Cancel tells the pages made so far (OnCancel) and ends with IDCANCEL, Finish
// with ID_WIZFINISH when the page's OnWizardFinish agrees. Ending closes a modeless sheet.
//
// The page area is as large as the largest page template in the array BuildPropPageArray
// builds when the sheet is made; pages added later are fitted into it.

#include <vector>

#include "platform/mfc/PropertyPage.h"
#include "platform/win32/MessageBox.h"

inline constexpr DWORD PSH_WIZARD = 0x0020;
inline constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;  // answers the sheet's tab control
inline constexpr DWORD PSWIZB_BACK = 0x0001;
inline constexpr DWORD PSWIZB_NEXT = 0x0002;
inline constexpr DWORD PSWIZB_FINISH = 0x0004;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x0008;

// Ids of the sheet's own windows.
inline constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
inline constexpr UINT ID_APPLY_NOW = 0x3021;
inline constexpr UINT ID_WIZBACK = 0x3023;
inline constexpr UINT ID_WIZNEXT = 0x3024;
inline constexpr UINT ID_WIZFINISH = 0x3025;

struct PROPSHEETHEADER {
  DWORD dwSize = sizeof(PROPSHEETHEADER);
  DWORD dwFlags = 0;  // PSH_WIZARD
  LPCSTR pszCaption = nullptr;
  UINT nStartPage = 0;
  // Filled by BuildPropPageArray: one entry per page, its pResource a copy of the page
  // template's header that the sheet sizes its page area by.
  UINT nPages = 0;
  PROPSHEETPAGE* ppsp = nullptr;
};

class CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  explicit CPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  // The pages outlive the sheet; their windows go with its window.
  ~CPropertySheet() override;

  PROPSHEETHEADER m_psh;

  // Pages stay the caller's; a page belongs to one sheet at a time.
  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  // Destroys the page's window; when it was the active page the page that takes its place
  // (else the one before) is shown.
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
  int GetActiveIndex() const { return m_nActive; }
  // Before the sheet is made: the start page.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  CWnd* GetTabControl() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL))); }
  void SetTitle(LPCTSTR title);
  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  // PSWIZB_ flags: Back enabled with PSWIZB_BACK; Finish in place of Next with
  // PSWIZB_FINISH (disabled with PSWIZB_DISABLEDFINISH), else Next enabled with PSWIZB_NEXT.
  void SetWizardButtons(DWORD flags);

  // Modeless; style -1: a visible popup with caption and system menu. FALSE without pages.
  using CWnd::Create;
  virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
  // Runs the sheet in the modal loop, its owner disabled; answers IDOK, IDCANCEL,
  // ID_WIZFINISH, or -1 when it cannot be made.
  virtual INT_PTR DoModal();

  // Lays out the tab control and buttons and shows the start page.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  virtual void BuildPropPageArray();
  // After another page (or the same one again) was shown.
  virtual void OnPageChanged() {}
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  afx_msg void OnApplyNow();
  afx_msg void OnWizardBack();
  afx_msg void OnWizardNext();
  afx_msg void OnWizardFinish();
  afx_msg LRESULT OnGetTabControl(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  friend class CPropertyPage;

  BOOL CreateSheet(CWnd* parent, DWORD style, DWORD exStyle);
  // The tab control around the page area, the buttons below it, and the window's size.
  void CreateControls();
  void CreateButtons(const RECT& below);
  HWND Tab() const { return ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL); }
  void InsertTab(int index);
  BOOL CreatePageWindow(CPropertyPage& page);
  // Shows the page (the current one has agreed to leave); FALSE when it cannot be made or
  // refuses.
  BOOL ShowPage(int index);
  // Leaves the current page, then asks every page made so far to apply.
  BOOL ApplyPages();
  void EndSheet(int result);
  void UpdateApplyButton();

  CString m_strCaption;
  CWnd* m_pParentWnd;
  std::vector<CPropertyPage*> m_pages;
  std::vector<PROPSHEETPAGE> m_pageArray;
  std::vector<DLGTEMPLATE> m_pageHeaders;
  int m_nActive = -1;
  bool m_bModal = false;
};

class CMFCPropertySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CMFCPropertySheet)

 public:
  using CPropertySheet::CPropertySheet;
};
