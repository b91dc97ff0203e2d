/*
 * Collects the record numbers once, at construction; Next hands them out in order and answers -1
 * after the last.
 */
#include "base/GridSelection.h"

#include <vector>

#include "platform/grid/GXBrowserWnd.h"

CGridSelection::CGridSelection(CGXBrowserWnd& grid, bool takeAll) {
  std::vector<ROWCOL> rows;
  grid.GetSelectedRows(rows);
  if (rows.empty() && takeAll)
    for (ROWCOL row = 1; row <= grid.GetDataRowCount(); ++row) rows.push_back(row);
  for (ROWCOL row : rows) records_.Add(static_cast<DWORD>(grid.GetRecordFromRow(row)));
  count_ = static_cast<uint32_t>(records_.GetSize());
}

int32_t CGridSelection::Next() {
  if (cursor_ >= static_cast<int>(count_)) return -1;
  return static_cast<int32_t>(records_[cursor_++]);
}
