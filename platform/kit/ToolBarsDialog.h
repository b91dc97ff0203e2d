#pragma once
// SECToolBarsDialog: the tool-bar manager's small dialog "Symbolleisten" with a check box per
// bar. OK shows the ticked bars and hides the others; "Anpassen…" (offered when the frame's
// bars are customisable) does the same and answers kCustomizeToolBarsRequest.

#include "platform/mfc/Dialog.h"

class SECToolBarManager;

class SECToolBarsDialog : public CDialog {
 public:
  SECToolBarsDialog(SECToolBarManager& manager, BOOL offerCustomize) : manager_(manager), offerCustomize_(offerCustomize) {}

  // Runs the dialog in the modal loop, its owner (the manager's frame) disabled; answers
  // IDOK, IDCANCEL, kCustomizeToolBarsRequest, or -1 when it cannot be made.
  INT_PTR DoModal();

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnCustomize();

  DECLARE_MESSAGE_MAP()

 private:
  SECToolBarManager& manager_;
  BOOL offerCustomize_;
};
