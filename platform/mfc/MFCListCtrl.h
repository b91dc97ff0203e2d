#pragma once
// CMFCListCtrl: a report list with a sortable header. A click on a column header sorts
// by that column, ascending, or the other way round when it was already sorted so; with
// multiple sort on, Shift adds the column to the sort. The header marks the sorted
// columns. Rows are ordered by the virtual OnCompareItems, given the rows' item data.
// Each cell of an unselected row is drawn in the colours and font the OnGetCell...
// virtuals give.

#include "platform/mfc/HeaderCtrl.h"
#include "platform/mfc/ListCtrl.h"

class CMFCListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CMFCListCtrl)

 public:
  virtual CMFCHeaderCtrl& GetHeaderCtrl() { return m_wndHeader; }

  void EnableMultipleSort(BOOL enable = TRUE) { GetHeaderCtrl().EnableMultipleSort(enable); }
  BOOL IsMultipleSort() { return GetHeaderCtrl().IsMultipleSort(); }

  // Marks the column and orders the rows by it; column < 0 only clears the marks.
  virtual void Sort(int column, BOOL ascending = TRUE, BOOL add = FALSE);
  void SetSortColumn(int column, BOOL ascending = TRUE, BOOL add = FALSE) {
    GetHeaderCtrl().SetSortColumn(column, ascending, add);
  }
  void RemoveSortColumn(int column) { GetHeaderCtrl().RemoveSortColumn(column); }

  // The order of two rows for an ascending sort by the column; Sort reverses it for a
  // descending one. The default finds all rows equal.
  virtual int OnCompareItems(LPARAM first, LPARAM second, int column);

  // A cell's colours (default: the list's) and font (default none: the list's font).
  virtual COLORREF OnGetCellTextColor(int row, int column);
  virtual COLORREF OnGetCellBkColor(int row, int column);
  virtual HFONT OnGetCellFont(int row, int column, DWORD data = 0);

 protected:
  void PreSubclassWindow() override;
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg BOOL OnColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

  CMFCHeaderCtrl m_wndHeader;
  int m_iSortedColumn = -1;
  BOOL m_bAscending = TRUE;

 private:
  static int CompareProc(LPARAM first, LPARAM second, LPARAM self);
  // Takes over the list's header once it exists.
  void AttachHeader();
};
