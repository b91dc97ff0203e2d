/*
 * Wraps a combo box window as thin calls that send the matching CB_ or EM-style message and cast
 * the answer to the caller's type. Every member except Create and GetLBText is one SendMessage to
 * this window, so its results, including CB_ERR, come straight from the control. The three
 * owner-draw virtuals are empty defaults that subclasses override. Their calls arrive through the
 * reflection entries in the message map, so an owner-drawn combo needs no code in its parent.
 */
#pragma once
// CComboBox: the framework object of a kernel combo box. Owner-drawn combos draw, measure
// and compare their items in the virtual DrawItem, MeasureItem and CompareItem, which the
// parent's WM_DRAWITEM, WM_MEASUREITEM and WM_COMPAREITEM reach by reflection.

#include "platform/mfc/Wnd.h"

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  using CWnd::Create;  // the base's forms stay callable
  // Creates the window with the system class WC_COMBOBOX and no title; the style decides drop-down
  // kind and owner drawing.
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  // An index of -1 clears the selection. An out-of-range index answers CB_ERR.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  int AddString(LPCTSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCTSTR text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  void GetLBText(int index, CString& text) const;
  // startAfter -1 searches from the top. The search matches a case-insensitive prefix and wraps
  // around to the item before startAfter.
  int FindString(int startAfter, LPCTSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int startAfter, LPCTSTR text) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
  }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  // An index of -1 sets the height of the selection field rather than of the list items.
  int SetItemHeight(int index, UINT height) {
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<LPARAM>(height)));
  }
  int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
  BOOL LimitText(int length) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(length))); }
  // Both positions are truncated to 16 bits. A start of -1 removes the selection, and an end of -1
  // runs to the end of the text.
  BOOL SetEditSel(int start, int end) {
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))));
  }

  // The defaults draw and measure nothing, and CompareItem's 0 ranks every pair of items as equal.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }

 protected:
  DECLARE_MESSAGE_MAP()
};
