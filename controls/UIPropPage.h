#pragma once
// CUIPropPage: a described page of a property sheet. It is a member of a CUIPropTab, which
// adds it to its sheet; the sheet makes the page's window (from a template generated in
// memory) when it first shows the page, and the window creates the described controls.
// Leaving a page saves its fields; a page whose fields cannot be saved stays active,
// except while the sheet lays itself out again.
//
// CUIPropPageDrop and CPropPageDrop are the page as a drop container.

#include <vector>

#include "forms/UIView.h"
#include "forms/UIWndOf.h"
#include "forms/ZANDropFeld.h"
#include "platform/mfc/PropertyPage.h"

// The process-wide UI flag a sheet sets while it lays itself out again.
inline constexpr uint32_t kUIGlobalSheetRelayout = 0x04000000;

// The two fixed page templates: the placeholder every sheet is made with (one edit
// without id) and the empty page a described page starts from.
const DLGTEMPLATE* PlaceholderPageTemplate();
const DLGTEMPLATE* EmptyPageTemplate();

class CUIPropPage : public CUIWndOf<CMFCPropertyPage>, public CUIView {
 public:
  explicit CUIPropPage(const DLGTEMPLATE* pageTemplate = EmptyPageTemplate(), CUIData* data = nullptr);

  static CUIWnd* CreateUIObject() { return new CUIPropPage; }
  UICreateFunction GetCreateFunction() const override { return &CUIPropPage::CreateUIObject; }

  // Attached below a sheet, the page's parent is the sheet's tab control.
  int AttachDescription(LPCTSTR name, CWnd* parent) override;
  // Joins the sheet of the parent tab with a generated template; -1 outside a tab.
  int PrepareCreate(CUICreatePara& cmd) override;
  using CMFCPropertyPage::DoDataExchange;
  void DoDataExchange(CUIDataExchange& dx) override;
  using CUIWnd::UpdateData;

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM) { return OnHelp(); }
  afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM) { return GetHelpID(); }
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<BYTE> template_;
  CString title_;
};

class CUIPropPageDrop : public CUIPropPage, public CUIDropChildNotfiy {
 public:
  using CUIPropPage::CUIPropPage;
  static CUIWnd* CreateUIObject() { return new CUIPropPageDrop; }
  UICreateFunction GetCreateFunction() const override { return &CUIPropPageDrop::CreateUIObject; }
};

class CPropPageDrop : public CUIPropPage, public CUIDropChildNotfiy {
 public:
  using CUIPropPage::CUIPropPage;
  static CUIWnd* CreateUIObject() { return new CPropPageDrop; }
  UICreateFunction GetCreateFunction() const override { return &CPropPageDrop::CreateUIObject; }
};
