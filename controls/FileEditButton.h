#pragma once
// CFileEditButton: a push button that opens the file named in the file-name field its
// description names ("zanBezugsfeld") with the desktop's handler for it, and reports
// through the message pipe when that fails.

#include "controls/UIButton.h"
#include "platform/system/DesktopOpen.h"

class CFileEditButton : public CUIButton {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CFileEditButton::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;

  // The desktop opener's outcome as the classic shell codes: 2 file not found, 3 folder not
  // found, 5 access denied, 31 no handler, 0 other failures, 32 started; errno tells the
  // reason of a failure.
  static int OpenWithDesktopHandler(const CString& path);
  static int ShellCodeOf(const qv::DesktopOpenResult& result);

 protected:
  afx_msg void OnClicked();

  DECLARE_MESSAGE_MAP()

 private:
  int32_t referenceId_ = 0;
};
