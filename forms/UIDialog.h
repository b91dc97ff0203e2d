#pragma once
// CUIDialog: the MFC dialog that carries a form, the base class of every dialog of the
// program. The window is made from an in-memory template written from the description;
// the controls are then created from the description's members.
//
//   CMyDialog dialog;  // usually on the stack
//   const int result = dialog.RunFormModal("MyForm", parent);  // 1 OK, 2 cancel
//
// Enter saves all fields and ends with 1 when that succeeds; Escape and the close box end
// with 2 without any exchange; commands 97 and 98 save the fields and keep the dialog.

#include <vector>

#include "base/ZANGetElem.h"
#include "forms/UIBaseWnd.h"
#include "forms/UIView.h"
#include "platform/mfc/Dialog.h"

class CUIDialog : public CDialogEx, public CUIBaseWnd, public CUIView {
  DECLARE_DYNAMIC(CUIDialog)

 public:
  explicit CUIDialog(CUIData* data = nullptr);
  ~CUIDialog() override;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIDialog::CreateUIObject; }

  // Runs a description the caller holds modally; without owner the active window (or the
  // thread's main window).
  int DoModalWithDescription(CUICtrl* description, CWnd* owner);

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  // The default check of the one control addressed, then the field exchange of the view.
  using CDialogEx::DoDataExchange;
  void DoDataExchange(CUIDataExchange& dx) override;
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return HookedWindowProc(message, wParam, lParam);
  }
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return CDialogEx::WindowProc(message, wParam, lParam);
  }
  using CUIWnd::GetDlgCtrlID;
  using CUIWnd::GetSafeHwnd;
  using CUIWnd::UpdateData;

  void OnOK() override;
  void OnCancel() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnSaveFields(UINT id);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // Saves all fields: the framework exchange, then the dialog's own.
  bool SaveFields();

  std::vector<BYTE> template_;
};

// The dialogs as containers told about drops on their children (the defaults take none);
// CDialogDrop also hands out its fields.
class CUIDialogDrop : public CUIDialog, public CUIDropChildNotfiy {
 public:
  using CUIDialog::CUIDialog;
  static CUIWnd* CreateUIObject() { return new CUIDialogDrop; }
  UICreateFunction GetCreateFunction() const override { return &CUIDialogDrop::CreateUIObject; }
};

class CDialogDrop : public CUIDialog, public CUIDropChildNotfiy, public CZANGetElem {
 public:
  using CUIDialog::CUIDialog;
  static CUIWnd* CreateUIObject() { return new CDialogDrop; }
  UICreateFunction GetCreateFunction() const override { return &CDialogDrop::CreateUIObject; }
};
