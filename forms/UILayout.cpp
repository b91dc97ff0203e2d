#include "forms/UILayout.h"

#include <algorithm>

#include "forms/UIFont.h"
#include "platform/win32/Metrics.h"

namespace {

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

void MoveTo(RECT& rect, LONG x, LONG y) {
  rect = {x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
}

// The group's cell spans exactly its own grid's columns, and more than one.
bool HandsColumnsOn(const CUILayout& layout, const CUIGrid& grid) {
  const LONG span = layout.cell.right - layout.cell.left;
  return span == grid.Bounds().right - grid.Bounds().left && span > 1;
}

RECT ColumnCell(const CUIGrid& grid, int column) {
  const RECT& bounds = grid.Bounds();
  return {bounds.left + column, bounds.top, bounds.left + column + 1, bounds.bottom};
}

}  // namespace

void GrowBy(RECT& rect, const RECT& sides) {
  rect.left -= sides.left;
  rect.top -= sides.top;
  rect.right += sides.right;
  rect.bottom += sides.bottom;
}

void ShrinkBy(RECT& rect, const RECT& sides) {
  rect.left += sides.left;
  rect.top += sides.top;
  rect.right -= sides.right;
  rect.bottom -= sides.bottom;
}

RECT CUILayout::GetSizeRect() const { return UnitSizeToHundredths(size, GetFontKey()); }
RECT CUILayout::GetInsetRect() const { return UnitRectToHundredths(inset, GetFontKey()); }
RECT CUILayout::GetMarginRect() const { return UnitRectToHundredths(margin, GetFontKey()); }
RECT CUILayout::GetFrameRect() const { return UnitRectToHundredths(frameBorder, GetFontKey()); }

void CUILayout::Place(const RECT& c) {
  RECT p = measuredRect;
  MoveTo(p, c.left, c.top);
  if (alignment & kAlignFillWidth) p.left = c.left, p.right = c.right;
  if (alignment & kAlignFillHeight) p.top = c.top, p.bottom = c.bottom;
  LONG dx = 0;
  if ((alignment & kAlignCentreX) == kAlignCentreX) {
    dx = (c.right + p.left - c.left - p.right) / 2;
  } else if (alignment & kAlignRight) {
    dx = c.right - p.right;
  }
  LONG dy = 0;
  if ((alignment & kAlignCentreY) == kAlignCentreY) {
    dy = (c.bottom + p.top - c.top - p.bottom) / 2;
  } else if (alignment & kAlignBottom) {
    dy = c.bottom - p.bottom;
  }
  p = {p.left + dx, p.top + dy, p.right + dx, p.bottom + dy};
  ShrinkBy(p, GetMarginRect());
  placedRect = p;
}

void CUILayout::GetRectWithMargins(RECT& rect) const {
  rect = placedRect;
  GrowBy(rect, GetFrameRect());
}

void MeasureControl(CUILayout& layout, std::string_view widthText, std::string_view heightText) {
  RECT r = layout.GetSizeRect();
  if (IsEmpty(r)) {
    if (r.right == 0) r.right = MeasureTextInUnits(widthText, layout.fontSize, layout.fontFace).cx;
    if (r.bottom == 0) r.bottom = MeasureTextInUnits(heightText, layout.fontSize, layout.fontFace).cy;
  }
  GrowBy(r, layout.GetInsetRect());
  GrowBy(r, layout.GetMarginRect());
  layout.SetMeasuredRect(r);
}

void MeasureGroup(const CUIGroupLayout& group, CUIGrid* parentGrid) {
  CUILayout& layout = group.layout;
  CUIGrid& grid = group.grid;
  grid.Clear();
  const RECT size = layout.GetSizeRect();
  RECT area = size;
  if (IsEmpty(area) && area.right == 0)
    area.right = MeasureTextInUnits(group.widthText, layout.fontSize, layout.fontFace).cx;
  grid.Area() = area;
  for (CUILayoutMember* member : group.members) {
    member->Measure(&grid);
    const CUILayout& own = member->GetLayout();
    grid.AddItem({own.cell, own.columnWeight, own.rowWeight, own.GetMeasuredRect()});
  }
  grid.Compute();
  if (grid.LineCount() > 1) {
    RECT& a = grid.Area();
    a = {std::min<LONG>(a.left, 0), std::min<LONG>(a.top, 0), std::max<LONG>(a.right, grid.TotalWidth()),
         std::max<LONG>(a.bottom, grid.TotalHeight())};
  }
  RECT r = grid.Area();
  if (size.right != 0) r.left = size.left, r.right = size.right;
  if (size.bottom != 0) r.top = size.top, r.bottom = size.bottom;
  GrowBy(r, layout.GetInsetRect());
  GrowBy(r, layout.GetMarginRect());
  layout.SetMeasuredRect(r);

  if (!parentGrid || !HandsColumnsOn(layout, grid)) return;
  const RECT& bounds = grid.Bounds();
  for (int k = 0; k < bounds.right - bounds.left; ++k) {
    CUIGridItem item;
    item.cell = {layout.cell.left + k, layout.cell.top, layout.cell.left + k + 1, layout.cell.bottom};
    item.columnWeight = grid.ColumnWeight(k);
    item.rowWeight = grid.RowWeight(0);
    item.measured = grid.CellRect(ColumnCell(grid, k));
    parentGrid->AddItem(item);
  }
}

void PlaceGroup(const CUIGroupLayout& group, const RECT& cell, CUIGrid* parentGrid) {
  CUILayout& layout = group.layout;
  CUIGrid& grid = group.grid;
  if (group.inheritColumns && !IsEmpty(cell) && parentGrid && HandsColumnsOn(layout, grid)) {
    const RECT& bounds = grid.Bounds();
    for (int k = 0; k < bounds.right - bounds.left; ++k) {
      const RECT parentCell = parentGrid->CellRect(
          {layout.cell.left + k, layout.cell.top, layout.cell.left + k + 1, layout.cell.top + 1});
      const RECT ownCell = grid.CellRect({bounds.left + k, bounds.top, bounds.left + k + 1, bounds.top + 1});
      grid.AddItem({{bounds.left + k, bounds.top, bounds.left + k + 1, bounds.top + 1},
                    1,
                    1,
                    {parentCell.left, ownCell.top, parentCell.right, ownCell.bottom}});
    }
    grid.Compute();
    layout.SetMeasuredRect(grid.Area());
  }
  layout.Place(cell);
  RECT content = layout.GetPlacedRect();
  if (group.ownWindow) MoveTo(content, 0, 0);
  ShrinkBy(content, layout.GetInsetRect());
  grid.Area() = content;
  for (CUILayoutMember* member : group.members) member->Place(grid.CellRect(member->GetLayout().cell), &grid);
}

void MeasureNatural(CUILayoutMember& description, bool limitToWorkArea) {
  description.Measure(nullptr);
  RECT rect = description.GetLayout().GetMeasuredRect();
  MoveTo(rect, 0, 0);
  if (limitToWorkArea) {
    RectFromHundredths(rect);
    RECT workArea{0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    rect.right = std::min(rect.right, workArea.right - workArea.left);
    rect.bottom = std::min(rect.bottom, workArea.bottom - workArea.top);
    RectToHundredths(rect);
  }
  description.Place(rect, nullptr);
}
