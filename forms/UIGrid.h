#pragma once
// The grid a group lays its members into: columns and rows whose sizes follow from the
// members' measured rectangles (hundredths of a pixel), and weights that share out the
// space the area has beyond them. Index i of the lines serves column i and row i.

#include <cstdint>
#include <vector>

#include "platform/win32/WindowTypes.h"

struct CUIGridItem {
  RECT cell{0, 0, 1, 1};  // left column, top row, right and bottom exclusive
  int32_t columnWeight = 1;
  int32_t rowWeight = 1;
  RECT measured{0, 0, 0, 0};
};

class CUIGrid {
 public:
  void Clear();
  void AddItem(const CUIGridItem& item);
  // Bounds, line sizes, weights and their prefix sums from the items.
  void Compute();

  // The rectangle of a cell in the area, with the extra space shared by weight.
  RECT CellRect(const RECT& cell) const;

  RECT& Area() { return area_; }
  const RECT& Area() const { return area_; }
  const RECT& Bounds() const { return bounds_; }
  int LineCount() const { return lineCount_; }
  int TotalWidth() const { return lines_[lineCount_ - 1].columnStart; }
  int TotalHeight() const { return lines_[lineCount_ - 1].rowStart; }
  int ColumnWeight(int column) const { return lines_[column].columnWeight; }
  int RowWeight(int row) const { return lines_[row].rowWeight; }

 private:
  struct Line {
    int32_t columnWidth = 0;
    int32_t rowHeight = 0;
    int32_t columnWeight = 0;
    int32_t rowWeight = 0;
    int32_t columnStart = 0;
    int32_t rowStart = 0;
    int32_t columnWeightPrefix = 0;
    int32_t rowWeightPrefix = 0;
  };

  void DistributeColumns();
  void DistributeRows();

  std::vector<CUIGridItem> items_;
  RECT bounds_{0, 0, 0, 0};
  int lineCount_ = 1;
  std::vector<Line> lines_ = std::vector<Line>(2);
  RECT area_{0, 0, 0, 0};
};
