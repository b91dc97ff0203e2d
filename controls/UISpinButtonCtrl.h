#pragma once
// Spin controls of the forms: CUISpinButtonCtrl, the up-down control bound to a buddy
// sibling ("SpinCtrlBuddy") with a 16-bit range ("SpinCtrlRange", "lower,upper");
// CUISpinEdit, an edit field that reports every change, also one made by its spin, as
// ModifyComplete; and CUISpinAndEditCtrl, a sub-dialog of spin 610, edit 611 and range
// label 612 whose value is its edit's.

#include "controls/UIControlOf.h"
#include "controls/UIEdit.h"
#include "forms/UISubDlg.h"
#include "platform/mfc/SpinButtonCtrl.h"

class CUISpinButtonCtrl : public CUIControlOf<CSpinButtonCtrl> {
  DECLARE_DYNCREATE(CUISpinButtonCtrl)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISpinButtonCtrl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  // The spin has no value: the value passed stays as it is.
  int SetValue(const CFeldInhalt&) override { return 0; }
  int GetValue(CFeldInhalt&) override { return 0; }

  // "lower,upper": sets the range when both numbers are read, else leaves it.
  void SetRangeFromText(const CString* text);

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);

  DECLARE_MESSAGE_MAP()
};

class CUISpinEdit : public CUIEdit {
  DECLARE_DYNCREATE(CUISpinEdit)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISpinEdit::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
};

class CUISpinAndEditCtrl : public CSubDialogDrop {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUISpinAndEditCtrl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // The edit's value; -1 without an edit. Writing it notifies nobody.
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;

  CUISpinEdit* GetSpinEdit() const { return m_edit; }
  CUISpinButtonCtrl* GetSpinButton() const { return m_spin; }

  static constexpr int kSpinId = 610;
  static constexpr int kEditId = 611;
  static constexpr int kLabelId = 612;

 private:
  void BindParts();

  CUISpinEdit* m_edit = nullptr;
  CUISpinButtonCtrl* m_spin = nullptr;
};
