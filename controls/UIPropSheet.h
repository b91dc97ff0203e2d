#pragma once
// CUIPropSheet: a described property sheet. Its description holds a CUIPropTab whose
// members are the pages. The sheet is made with a placeholder page, creates its described
// children when it initialises, then drops the placeholder, shows the start page and takes
// its described size. The sheet's own OK, Apply and Help buttons (and Cancel, except in a
// wizard) are removed: closing and saving go through the form. The default button is the
// active page's default push button when it has one.
//
// CUIWizard is the sheet in wizard mode: the tabs are hidden, Back and Next move one page
// (leaving a page that cannot be saved is refused), Finish on the last page saves and
// closes like OK.
//
// The sheet holds the only reference of each page added to it.

#include <vector>

#include "forms/UIBaseWnd.h"
#include "forms/UIView.h"
#include "forms/ZANDropFeld.h"
#include "platform/mfc/PropertySheet.h"

class CUICtrl;
class CUIPropPage;

class CUIPropSheet : public CMFCPropertySheet, public CUIBaseWnd, public CUIView {
 public:
  explicit CUIPropSheet(CUIData* data = nullptr);
  ~CUIPropSheet() override;

  static CUIWnd* CreateUIObject() { return new CUIPropSheet; }
  UICreateFunction GetCreateFunction() const override { return &CUIPropSheet::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  using CMFCPropertySheet::DoDataExchange;
  void DoDataExchange(CUIDataExchange& dx) override;
  using CUIWnd::UpdateData;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return HookedWindowProc(message, wParam, lParam);
  }
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return CMFCPropertySheet::WindowProc(message, wParam, lParam);
  }
  using CUIWnd::GetDlgCtrlID;
  using CUIWnd::GetSafeHwnd;

  BOOL OnInitDialog() override;
  // Saves every field and ends the form with 1; a field that cannot be saved keeps it open.
  void OnOK() override;
  void OnCancel() override;

  // Adds the page; the sheet releases it when it goes or is made again.
  void AdoptPage(CUIPropPage& page);
  void SetTabDescription(CUICtrl* description) { tabDescription_ = description; }
  // The described outer rectangle in pixels.
  const RECT& GetDescribedRect() const { return describedRect_; }

 protected:
  void OnPageChanged() override;

  afx_msg void OnSaveFields(UINT id);
  afx_msg LRESULT OnSetDefID(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM) { return GetHelpID(); }
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Moves the tab control to its described place and lets the active page fit into it.
  void PlaceTabControl();
  void ReleasePages();

  RECT describedRect_{};
  CUICtrl* tabDescription_ = nullptr;
  std::vector<CUIPropPage*> adopted_;
};

class CUIWizard : public CUIPropSheet {
 public:
  CUIWizard() { SetWizardMode(); }
  static CUIWnd* CreateUIObject() { return new CUIWizard; }
  UICreateFunction GetCreateFunction() const override { return &CUIWizard::CreateUIObject; }

  BOOL OnInitDialog() override;

 protected:
  // The first page template takes the described height (plus 5 dialog units), so the
  // wizard is made at least that high.
  void BuildPropPageArray() override;
  // Back on every page but the first, Finish in place of Next on the last.
  void OnPageChanged() override;

  afx_msg void OnFinish() { OnOK(); }
  DECLARE_MESSAGE_MAP()
};

class CUIPropSheetDrop : public CUIPropSheet, public CUIDropChildNotfiy {
 public:
  using CUIPropSheet::CUIPropSheet;
  static CUIWnd* CreateUIObject() { return new CUIPropSheetDrop; }
  UICreateFunction GetCreateFunction() const override { return &CUIPropSheetDrop::CreateUIObject; }
};
