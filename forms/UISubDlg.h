#pragma once
// CUISubDlg: a child dialog that hosts described controls inside a form, for composite
// controls and grouped parts of a form. Made from an in-memory template like the forms;
// keyboard navigation is left to the enclosing form.

#include <vector>

#include "forms/UIView.h"
#include "forms/UIDropWnd.h"
#include "platform/mfc/Dialog.h"

class CUISubDlg : public CDialogEx, public CUIDropWnd, public CUIView {
  DECLARE_DYNAMIC(CUISubDlg)

 public:
  explicit CUISubDlg(CUIData* data = nullptr);

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISubDlg::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  using CDialogEx::DoDataExchange;
  void DoDataExchange(CUIDataExchange& dx) override;
  // The basic pre-translation only: never consumes a message.
  BOOL PreTranslateMessage(MSG* msg) override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return HookedWindowProc(message, wParam, lParam);
  }
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return CDialogEx::WindowProc(message, wParam, lParam);
  }
  using CUIWnd::GetDlgCtrlID;
  using CUIWnd::GetSafeHwnd;
  using CUIWnd::UpdateData;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  // Every child window is enabled or disabled with the sub-dialog.
  afx_msg void OnEnable(BOOL enable);

  DECLARE_MESSAGE_MAP()

 private:
  std::vector<BYTE> template_;
};

// The sub-dialog as a drop field's parent; unhandled commands go to the sub-dialog's handler.
class CSubDialogDrop : public CUISubDlg {
 public:
  using CUISubDlg::CUISubDlg;
  static CUIWnd* CreateUIObject() { return new CSubDialogDrop; }
  UICreateFunction GetCreateFunction() const override { return &CSubDialogDrop::CreateUIObject; }
};
