#pragma once
// The path fields: a sub-form of an edit 600 that holds the path, a browse button 601 and
// an open button 602. CUIBrowseOpenEditDrop opens the file with the desktop's application
// for it; CUIFilenameEdit browses for files with the file dialog, CUIPathnameEdit for a
// folder. The edit's Modify and ModifyComplete reach the form as the sub-form's; the
// buttons' do not. Without an "OpenIcon" the open button shows the icon of the file's type.

#include "forms/UISubDlg.h"

inline constexpr int32_t kPathEditId = 600;
inline constexpr int32_t kBrowseButtonId = 601;
inline constexpr int32_t kOpenButtonId = 602;

class CUIBrowseOpenEditDrop : public CUISubDlg {
 public:
  static CUIWnd* CreateUIObject() { return new CUIBrowseOpenEditDrop; }
  UICreateFunction GetCreateFunction() const override { return &CUIBrowseOpenEditDrop::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;
  void SetTextColorOverride(COLORREF color) override;
  COLORREF GetTextColorOverride() const override;

  // The text becomes the field's value and the form hears ModifyComplete.
  void SetPath(const CString& text);

 protected:
  // Reads the properties and sets up the children.
  virtual void SetUp();
  virtual void Browse() {}
  // Opens the value as a file; reports failures through the message pipe.
  virtual void Open();
  CString CurrentPath();

  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnBrowse() { Browse(); }
  afx_msg void OnOpen() { Open(); }
  DECLARE_MESSAGE_MAP()

 private:
  CUIWnd* Edit() const;
  void SetButtonIcon(int32_t buttonId, LPCTSTR property);
  void ShowFileIcon(const CString& path);

  bool openIconFromFile_ = false;
};

class CUIFilenameEdit : public CUIBrowseOpenEditDrop {
 public:
  static CUIWnd* CreateUIObject() { return new CUIFilenameEdit; }
  UICreateFunction GetCreateFunction() const override { return &CUIFilenameEdit::CreateUIObject; }

 protected:
  void SetUp() override;
  // The file dialog on the value's folder (made when missing); the choice replaces the
  // value, or with multiple selection is appended to it.
  void Browse() override;

 private:
  bool multipleSelection_ = false;
};

class CUIPathnameEdit : public CUIFilenameEdit {
 public:
  static CUIWnd* CreateUIObject() { return new CUIPathnameEdit; }
  UICreateFunction GetCreateFunction() const override { return &CUIPathnameEdit::CreateUIObject; }

 protected:
  // The folder dialog on the value; the folder chosen, without a trailing separator.
  void Browse() override;
};
