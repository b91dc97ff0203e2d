#pragma once
// CChoiceLV: the chooser of an article catalogue (a row of "QVLeistungsverzeichnisse").
// Besides choosing, its context menu creates, renames and deletes catalogues directly in
// the table and keeps its list in step. Each item carries its catalogue's id; renames and
// deletes go by that id, since names may repeat. It takes no drops and starts no drag.

#include <cstdint>

#include "controls/UIDBCombo.h"

class CChoiceLV : public CUIDBCombo {
  DECLARE_DYNCREATE(CChoiceLV)

 public:
  enum MenuCommand : UINT { kNeu = 68, kUmbenennen = 69, kLoeschen = 70 };

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CChoiceLV::CreateUIObject; }

  DROPEFFECT DragEnter(CZANDropInfo* info) override;
  DROPEFFECT DragOver(CZANDropInfo* info) override;
  DROPEFFECT Drop(CZANDropInfo* info) override;
  void DragLeave(CZANDropInfo* info) override;
  void StartDrag() override;

  // The menu's actions; each reports a refused statement and then leaves the list alone.
  void NewCatalogue();
  void RenameCatalogue();
  void DeleteCatalogue();

 protected:
  // Runs the text input form with the prompt and the initial text; false when cancelled.
  virtual bool AskName(const char* prompt, const CString& initial, CString& name);

  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The selected item's catalogue id; 0 without a selection.
  int32_t SelectedId() const;
  // Adds the name with the id, selects that item and tells the parent.
  void AddAndSelect(const CString& name, int32_t id);
  // The selection change as the parent hears it from any combo.
  void NotifyParent();
};
