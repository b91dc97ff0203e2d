#pragma once
// SECListBoxEditor: editing the entries of an existing list box, which it takes over.
// Small New, Delete, Up and Down buttons sit in the list box's top right corner; New adds an
// entry at the end and edits it, a double click edits the entry clicked. An entry is edited
// in an edit over it with a browse button beside it: Enter commits, Escape cancels, and
// WM_NOTIFY with the code kEndEditNotification to the list box ends the edit (cancelled).
// Derived classes hear every change through the hooks.
//
// SECListBoxFileEditor is the editor of a list of file names: the browse button asks for
// files (title, filter, initial path and default extension are its texts).

#include "platform/mfc/ListBox.h"

// The option flags of Initialize.
inline constexpr DWORD LBE_NEWBUTTON = 0x0002;
inline constexpr DWORD LBE_DELBUTTON = 0x0004;
inline constexpr DWORD LBE_UPBUTTON = 0x0008;
inline constexpr DWORD LBE_DOWNBUTTON = 0x0010;
inline constexpr DWORD LBE_BROWSE = 0x0020;
inline constexpr DWORD LBE_DBLCLKEDIT = 0x0100;

class SECListBoxEditor : public CListBox {
 public:
  static constexpr UINT kEndEditNotification = 1000;

  ~SECListBoxEditor() override;

  // Takes over the parent's list box with the id; FALSE when there is none.
  virtual BOOL Initialize(CWnd* parent, UINT listBoxId, DWORD flags);

  // Edits the entry in place.
  void StartEditing(int index);
  // Ends an edit; with commit the text becomes the entry's.
  void EndEditing(bool commit);
  // The in-place edit while an entry is edited, else null.
  HWND GetEditWindow() const { return edit_; }
  int GetEditIndex() const { return editIndex_; }

  // The list's buttons, by what they do.
  void NewEntry();
  void DeleteEntry();
  void MoveEntry(int step);

 protected:
  // After an entry was deleted or moved.
  virtual void OnItemsChanged() {}
  // After an edit was committed: the entry, its index before and its text.
  virtual void OnItemRenamed(int /*index*/, int /*previousIndex*/, const CString& /*text*/) {}
  // Before New adds the entry at the index; FALSE refuses it.
  virtual BOOL OnItemAdded(int /*index*/, const CString& /*text*/) { return TRUE; }
  // After New started editing its entry; answers whether to carry on.
  virtual BOOL OnNewItem() { return TRUE; }
  // The browse button of the in-place edit.
  virtual void OnBrowse() {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum ButtonId : UINT { kNew = 1, kDelete, kUp, kDown, kEdit, kBrowse };

  void CreateButton(ButtonId id, const char* text, int slot);

  DWORD flags_ = 0;
  HWND edit_ = nullptr;
  HWND browse_ = nullptr;
  int editIndex_ = -1;
};

class SECListBoxFileEditor : public SECListBoxEditor {
 public:
  CString m_strTitle;
  CString m_strFilter;
  CString m_strInitialPath;
  CString m_strDefaultExt;
};
