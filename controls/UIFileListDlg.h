#pragma once
// The file list field: CUIFileListDlg is a sub-form holding a list box 100 and the list
// editor 101 (CUIFileListEdit), which takes the list box over. The value is the list's
// non-empty entries, each quoted as a parameter text, joined by blanks; the list always
// ends in one empty entry where a new path goes. Browsing puts the chosen files in place
// of the selected entry.

#include "forms/UISubDlg.h"
#include "forms/UIWndOf.h"
#include "platform/kit/ListBoxEditor.h"

class CFileDialog;

inline constexpr int32_t kFileListId = 100;
inline constexpr int32_t kFileListEditorId = 101;

class CUIFileListEdit : public CUIWndOf<SECListBoxFileEditor> {
 public:
  static CUIWnd* CreateUIObject() { return new CUIFileListEdit; }
  UICreateFunction GetCreateFunction() const override { return &CUIFileListEdit::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // Takes over the parent's list box 100 instead of making a window.
  int PrepareCreate(CUICreatePara& cmd) override;

  // The file dialog for the entry being edited.
  void Browse();

 protected:
  void OnItemsChanged() override;
  void OnItemRenamed(int index, int previousIndex, const CString& text) override;
  BOOL OnItemAdded(int index, const CString& text) override;
  BOOL OnNewItem() override;
  void OnBrowse() override { Browse(); }

 private:
  void Modified();
  // One empty entry at the end.
  void EnsureTrailingEntry();
};

class CUIFileListDlg : public CUISubDlg {
 public:
  CUIFileListDlg();
  ~CUIFileListDlg() override;

  static CUIWnd* CreateUIObject() { return new CUIFileListDlg; }
  UICreateFunction GetCreateFunction() const override { return &CUIFileListDlg::CreateUIObject; }

  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;
  // Runs the editor's file dialog; a derived form may show it its own way.
  virtual INT_PTR RunFileDialog(CFileDialog& dialog);

  CUIFileListEdit& GetEditor() { return editor_; }

 private:
  CUIFileListEdit editor_;
};
