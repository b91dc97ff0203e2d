#pragma once
// CCheckListBox: an owner-drawn list box whose items carry a check box at their left.
//
// An item's check state is 0 (unchecked), 1 (checked) or 2 (indeterminate). The states
// are kept beside the list's items and follow every LB_ADDSTRING, LB_INSERTSTRING,
// LB_DELETESTRING and LB_RESETCONTENT, whoever sends it; a new item is unchecked. Space on
// the item with the caret, or a click or double-click on an item's box (after it selected
// the item), toggles the item: a checked one becomes unchecked, any other checked. The parent then
// gets WM_COMMAND with CLBN_CHKCHANGE. SetCheck is silent.

#include <vector>

#include "platform/mfc/ListBox.h"

inline constexpr UINT CLBN_CHKCHANGE = 40;

class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)

 public:
  // The list is always owner-drawn with fixed heights and keeps its strings, whatever the
  // style asks for.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  // The item's state, or -1 for an index the list does not have.
  int GetCheck(int index) const;
  // Ignored for an index the list does not have or a state other than 0, 1 and 2.
  void SetCheck(int index, int check);

  // The item's box within the item's rectangle: a square at the left, centred vertically.
  static CRect CheckBoxRect(const RECT& item);

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);

 private:
  // After the list's own handling of a click at the point.
  void ToggleWhenOnBox(CPoint point);
  void Toggle(int index);
  void InvalidateItem(int index);

  std::vector<int> m_checks;
  bool m_heightSet = false;  // LB_SETITEMHEIGHT was sent: the height no longer follows the font

  DECLARE_MESSAGE_MAP()
};
