#pragma once
// CChoiceVorlage: the choice combo of document templates, the files matching the
// description's "QVFileSpec" in the folders of the installation setting VORLAGENPFAD
// (default "$P\vorlagen"). Entries 0 and 1 are empty (1 is "no template", 0 what an
// invalid index falls back to); the templates follow, sorted by file title, and an item's
// key is its entry's index. Files named "_leer.*" are not listed: they are the blank that
// new templates copy. The context menu opens a template or its folder, or creates one.

#include <cstdint>

#include "base/ZANStringArray.h"
#include "controls/ChoiceCombo.h"

// Template paths sorted by file title, umlauts as their two-letter forms and without case.
class CVorlagenArray : public CZANStringArray {
 public:
  bool CompareAndSwap(INT_PTR index) override;
};

class CChoiceVorlage : public CChoiceCombo {
  DECLARE_DYNCREATE(CChoiceVorlage)

 public:
  enum MenuCommand : UINT { kEdit = 1, kOpenFolder = 2, kNew = 3 };

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CChoiceVorlage::CreateUIObject; }

  // Without a search text the title of the key's entry (keys 0 < key < size); else, and
  // for any other key, the first title that starts with the search text.
  bool FetchFirst(const char* search, CString& foundText, int32_t& foundKey) override;
  bool FetchNext(const char* search, CString& foundText, int32_t& foundKey) override;

  // Entry n; entry 0 for an n outside the list. An empty list throws.
  CString GetVorlagePath(int n) const;
  // The file of the pattern with "*" replaced by the name in the first template folder.
  CString TemplatePathFor(const CString& name) const;
  // Rebuilds the list, warning about each folder that holds no template.
  bool ListTemplates();
  // Creates the template of that name: a copy of the blank, else an empty document; then
  // lists it and opens it. False after an error.
  bool CreateTemplate(const CString& name);

  const CVorlagenArray& GetTemplates() const { return templates_; }
  void SetFileSpec(const CString& fileSpec) { fileSpec_ = fileSpec; }

 protected:
  // Asks for the name of a new template; false when the user cancels.
  virtual bool AskTemplateName(CString& name);

  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int nextIndex_ = 0;
  CVorlagenArray templates_;
  CString fileSpec_;
};
