/*
 * Implements the sort list of CMFCHeaderCtrl as pairs of column and direction in order of
 * priority; the first pair is the one GetSortColumn reports. Every change edits the list and then
 * calls ShowMarks, which rewrites the header's column formats to match.
 */
#include "platform/mfc/HeaderCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMFCHeaderCtrl, CHeaderCtrl)

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
  return static_cast<BOOL>(SendMessage(HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::SetItem(int index, HDITEM* item) {
  return static_cast<BOOL>(SendMessage(HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

void CMFCHeaderCtrl::SetSortColumn(int column, BOOL ascending, BOOL add) {
  // Example with multiple sort on and the list {(2, up)}: SetSortColumn(5, FALSE, TRUE) keeps it
  // and appends (5, down). SetSortColumn(2, FALSE, TRUE) then flips column 2 in place, keeping its
  // priority.
  if (column < 0 || !add || !multipleSort_) sortColumns_.clear();
  if (column >= 0) {
    auto found = std::find_if(sortColumns_.begin(), sortColumns_.end(),
                              [column](const auto& entry) { return entry.first == column; });
    if (found != sortColumns_.end())
      found->second = ascending;
    else
      sortColumns_.emplace_back(column, ascending);
  }
  ShowMarks();
}

void CMFCHeaderCtrl::RemoveSortColumn(int column) {
  // Removing the first pair makes the next one the column of highest priority.
  std::erase_if(sortColumns_, [column](const auto& entry) { return entry.first == column; });
  ShowMarks();
}

int CMFCHeaderCtrl::GetColumnState(int column) const {
  for (const auto& [sorted, ascending] : sortColumns_)
    if (sorted == column) return ascending ? 1 : -1;
  return 0;
}

void CMFCHeaderCtrl::EnableMultipleSort(BOOL enable) {
  multipleSort_ = enable;
  // Only the column of highest priority stays sorted.
  if (!enable && sortColumns_.size() > 1) {
    sortColumns_.resize(1);
    ShowMarks();
  }
}

void CMFCHeaderCtrl::ShowMarks() {
  // Without a window the list still changes; its marks appear at the next call made once the
  // window exists.
  if (!m_hWnd) return;
  for (int column = 0; column < GetItemCount(); ++column) {
    HDITEM item;
    item.mask = HDI_FORMAT;
    GetItem(column, &item);
    const int state = GetColumnState(column);
    // Example: a column at state -1 gets HDF_SORTDOWN, one at state 0 gets neither flag.
    const int mark = state > 0 ? HDF_SORTUP : state < 0 ? HDF_SORTDOWN : 0;
    // Columns whose mark already matches are skipped, so only changed columns are sent
    // HDM_SETITEM.
    if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) == mark) continue;
    item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | mark;
    SetItem(column, &item);
  }
}
