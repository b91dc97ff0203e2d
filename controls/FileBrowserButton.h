#pragma once
// CFileBrowserButton: a push button that lets the user pick a file for the file-name field
// its description names ("zanBezugsfeld", a sibling's window id) and writes the chosen path
// into it. The dialog starts in the field's folder (or the field itself when it names a
// folder, else the current folder), offers the field's extension and all files, and
// insists on an existing file unless "DateiDarfFehlen" is 1.

#include "controls/UIButton.h"

class CFileBrowserButton : public CUIButton {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CFileBrowserButton::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;

 protected:
  afx_msg void OnClicked();

  DECLARE_MESSAGE_MAP()

 private:
  int32_t referenceId_ = 0;
};

// The window of the reference field named by a file button's description: its sibling with
// that window id, or null.
HWND ReferenceField(const CWnd& button, int32_t referenceId);
// The reference id of a file button's description ("zanBezugsfeld", read like atoi).
int32_t ReferenceIdOf(const CUIWnd& button);
