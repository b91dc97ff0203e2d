#pragma once
// The grid a group lays its members into: columns and rows whose sizes follow from the
// members' measured rectangles (hundredths of a pixel), and weights that share out the
// space the area has beyond them. Index i of the lines serves column i and row i.

#include <cstdint>
#include <vector>

#include <string_view>

#include "forms/UILayout.h"
#include "forms/UIUnitTable.h"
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

// Alignment bits beside the fill bits: both centre bits centre, else one places against the
// right or bottom side.
inline constexpr BYTE kAlignCentreX = 0x03;
inline constexpr BYTE kAlignRight = 0x02;
inline constexpr BYTE kAlignCentreY = 0x0C;
inline constexpr BYTE kAlignBottom = 0x08;

// Layout records in hundredths of a pixel, converted in the layout's font.
CUIFontKey LayoutFontKey(const CUILayout& layout);
// (0, 0, width, height) of the size.
CRect LayoutSizeRect(const CUILayout& layout);
CRect LayoutInsetRect(const CUILayout& layout);
CRect LayoutMarginRect(const CUILayout& layout);
CRect LayoutFrameRect(const CUILayout& layout);
// The placed rectangle from the cell's rectangle: the measured rectangle aligned in the
// cell, less the margin.
void PlaceLayout(CUILayout& layout, const RECT& cell);
// The window's outer rectangle: the placed rectangle grown by the frame border.
void GetRectWithMargins(const CUILayout& layout, RECT& rect);

// Rectangle helpers: grow by sides (left and top outwards), shrink by them.
void GrowBy(RECT& rect, const RECT& sides);
void ShrinkBy(RECT& rect, const RECT& sides);

// A member of a group as the grid sees it.
class CUILayoutMember {
 public:
  virtual ~CUILayoutMember() = default;
  virtual CUILayout& GetLayout() = 0;
  virtual void Measure(CUIGrid* parentGrid) = 0;
  virtual void Place(const RECT& cell, CUIGrid* parentGrid) = 0;
};

// A control: its size, where the width or height is 0 the extent of the size text for
// it in the layout font, grown by the inset and the margin.
void MeasureControl(CUILayout& layout, std::string_view widthText, std::string_view heightText);

struct CUIGroupLayout {
  CUILayout& layout;
  CUIGrid& grid;
  const std::vector<CUILayoutMember*>& members;
  std::string_view widthText;
  bool ownWindow = false;       // flag bit 0: members are placed in the group's client area
  bool inheritColumns = false;  // property "GroupInherit"
};

// A group: the grid of its members; hands its columns up to a parent grid when its cell
// spans as many columns as its own grid has, and more than one.
void MeasureGroup(const CUIGroupLayout& group, CUIGrid* parentGrid);
void PlaceGroup(const CUIGroupLayout& group, const RECT& cell, CUIGrid* parentGrid);

// Measures and places a description at its natural size from (0, 0); with limit, no
// larger than the desktop's work area.
void MeasureNatural(CUILayoutMember& description, bool limitToWorkArea);
