#pragma once
// CAnsatzAnzeigenDlg: the top-level window that shows a text of the calculation in its
// read-only field (form "AnsatzAnzeigen", field 101), light grey and in the font of the
// installation setting "RECHFONT" ("face;points"). The main frame keeps one for the run:
// Escape and the close box hide it, Enter leaves it open, and whoever keeps it learns of
// the hiding through its close handler.

#include <functional>
#include <utility>

#include "forms/UIDialog.h"

class CAnsatzAnzeigenDlg : public CUIDialog {
 public:
  static constexpr int kTextField = 101;

  // Creates the window from the form, with the desktop as parent.
  CAnsatzAnzeigenDlg();

  BOOL OnInitDialog() override;
  // Called in place of hiding when the user closes the window; without one it hides.
  void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
  void OnOK() override {}
  void OnCancel() override;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  // Activated, it keeps the main window right behind it.
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyFontSetting();

  std::function<void()> closeHandler_;
};
