#pragma once
// CHeaderCtrl: the column header of a report list (WC_HEADER). CMFCHeaderCtrl keeps
// which columns the list is sorted by and shows each one's direction as the column's
// sort mark; with multiple sort several columns are marked, in order of priority.

#include <utility>
#include <vector>

#include "platform/mfc/Wnd.h"
#include "platform/comctl/ListViewControl.h"

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
  BOOL GetItem(int index, HDITEM* item) const;
  BOOL SetItem(int index, HDITEM* item);
  BOOL GetItemRect(int index, LPRECT rect) const;
};

class CMFCHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CMFCHeaderCtrl)

 public:
  // Column < 0 clears every mark. Otherwise, unless add is set with multiple sort on,
  // the other marks are cleared; the column's direction is updated or appended.
  void SetSortColumn(int column, BOOL ascending = TRUE, BOOL add = FALSE);
  void RemoveSortColumn(int column);
  void RemoveAllSortColumns() { SetSortColumn(-1); }

  // The column of highest priority, -1 when none is sorted.
  int GetSortColumn() const { return sortColumns_.empty() ? -1 : sortColumns_.front().first; }
  BOOL IsAscending() const { return sortColumns_.empty() || sortColumns_.front().second; }
  // 1 sorted ascending, -1 descending, 0 not sorted.
  int GetColumnState(int column) const;

  void EnableMultipleSort(BOOL enable = TRUE);
  BOOL IsMultipleSort() const { return multipleSort_; }

 private:
  // Puts the marks into the control's columns.
  void ShowMarks();

  std::vector<std::pair<int, bool>> sortColumns_;  // column, ascending
  BOOL multipleSort_ = FALSE;
};
