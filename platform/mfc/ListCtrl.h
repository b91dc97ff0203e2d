#pragma once
// CListCtrl: the kernel's list view (WC_LISTVIEW) in report view: columns, rows with
// sub-item texts and images, item data, selection, focus and check boxes, sorting by a
// callback.

#include "platform/mfc/Geometry.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"
#include "platform/comctl/ListViewControl.h"

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  using CWnd::Create;  // the base's forms stay callable
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns. A width below 0 leaves the column's width at 0.
  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1);
  BOOL DeleteColumn(int column);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);

  // Rows.
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data);
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItem(const LVITEM* item);
  // One cell: the mask's parts of text, image, state and data (data in column 0 only).
  BOOL SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM data);
  BOOL SetItemText(int index, int subItem, LPCTSTR text);
  CString GetItemText(int index, int subItem) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();

  // States.
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const;
  int GetNextItem(int start, int flags) const;
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  BOOL GetCheck(int index) const;
  BOOL SetCheck(int index, BOOL check = TRUE);

  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  DWORD SetExtendedStyle(DWORD style);
  // The list's image list of the kind (LVSIL_); answers the one it replaces. Without
  // LVS_SHAREIMAGELISTS the list destroys its image lists with itself.
  HIMAGELIST SetImageList(HIMAGELIST list, int kind);
  HIMAGELIST GetImageList(int kind) const;
  // The text's width in the list's font.
  int GetStringWidth(LPCTSTR text) const {
    return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text)));
  }
  int SubItemHitTest(LVHITTESTINFO* info) const;
  // area: LVIR_BOUNDS, LVIR_ICON (the cell's image, else the check box) or LVIR_LABEL.
  BOOL GetSubItemRect(int index, int subItem, int area, CRect& rect) const;
  // Scrolls the row into view; every row is either shown whole or not at all.
  BOOL EnsureVisible(int index, BOOL partialOK);
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR context);
};
