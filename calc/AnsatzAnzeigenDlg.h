#pragma once
// CAnsatzAnzeigenDlg: the top-level window that shows a text of the calculation in its
// read-only field (form "AnsatzAnzeigen", field 101), light grey and in the font of the
// installation setting "RECHFONT" ("face;points"). The main frame keeps one for the run.

#include "forms/UIDialog.h"

class CAnsatzAnzeigenDlg : public CUIDialog {
 public:
  static constexpr int kTextField = 101;

  // Creates the window from the form, with the desktop as parent.
  CAnsatzAnzeigenDlg();

  BOOL OnInitDialog() override;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  // Activated, it keeps the main window right behind it.
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyFontSetting();
};
