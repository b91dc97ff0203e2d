#pragma once
// CQVMultiLineEdit: the multi-line text field. Its context menu offers the text modules,
// the "*.txt" files of the folder tree "textbau" under the program folder (else under the
// data folder); a chosen module is appended to the text. Derived fields limit the text
// through FitText.

#include "controls/EditDrop.h"

class CQVMultiLineEdit : public CEditDrop {
  DECLARE_DYNCREATE(CQVMultiLineEdit)

 public:
  // The context menu's item that shows the standard edit menu.
  static constexpr UINT kEditMenuCommand = 5000;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CQVMultiLineEdit::CreateUIObject; }

  // Fits the text to the field's limits in place; true when it does not fit. This field
  // has no limits.
  virtual bool FitText(CString& /*text*/) { return false; }

 protected:
  afx_msg void OnSetFocus(CWnd* oldFocus);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void AppendModule(const CString& path);
  void RestoreCaret();
};
