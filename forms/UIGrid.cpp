/*
 * Lays out form groups on a grid. CUIGrid collects items, each a cell span with a measured size,
 * and Compute derives bounds, per-line sizes, weights and their prefix sums. CellRect then maps a
 * cell to a rectangle in the grid's area, sharing any surplus or shortfall by weight. MeasureGroup
 * clears the grid, measures every member into it and sizes the group; PlaceGroup aligns the group
 * in its cell and places each member at its CellRect. Measuring must come before placing, Compute
 * before CellRect, and the area must be set before members are placed.
 */
#include "forms/UIGrid.h"

#include <algorithm>
#include <limits>

#include "forms/UIFont.h"
#include "platform/win32/Metrics.h"

namespace {

// A span of 0 sorts after every other span.
int SortSpan(LONG from, LONG to) {
  const LONG span = to - from;
  return span == 0 ? std::numeric_limits<int>::max() : static_cast<int>(span);
}

// Adds need − have to the sizes, the remainder going to the later lines.
template <class SizeOf>
void Spread(int first, int end, int need, SizeOf sizeOf) {
  int have = 0;
  for (int i = first; i < end; ++i) have += sizeOf(i);
  // A span that already holds enough is left alone. Otherwise the shortfall is split with the
  // remainder pushed to later lines: a shortfall of 10 over three lines adds 3, then 7/2 = 3, then
  // 4.
  if (have >= need) return;
  int rest = need - have;
  for (int n = end - first, i = first; i < end; ++i, --n) {
    const int share = rest / n;
    sizeOf(i) += share;
    rest -= share;
  }
}

LONG Clamp(LONG value, LONG low, LONG high) { return std::max(low, std::min(value, high)); }

// extra × prefix / total, rounded to nearest; a total of 0 counts as 1.
int Share(int extra, int prefix, int total) {
  // The product is 64-bit so large sizes cannot overflow, and adding ±divisor before dividing by
  // twice it rounds half away from zero. For example, 10 × 1 / 3 gives 23 / 6 = 3, and -5 × 1 / 2
  // gives -12 / 4 = -3.
  const int64_t product = static_cast<int64_t>(extra) * prefix;
  const int64_t divisor = total == 0 ? 1 : total;
  const int64_t twice = 2 * product + (product < 0 ? -divisor : divisor);
  return static_cast<int>(twice / (2 * divisor));
}

}  // namespace

void CUIGrid::Clear() {
  items_.clear();
  bounds_ = {0, 0, 0, 0};
  lineCount_ = 1;
  // Clear restores the invariant that lines_ holds lineCount_ + 1 entries, so the accessors
  // reading lines_[lineCount_ - 1] stay in range before Compute.
  lines_.assign(2, Line{});
}

void CUIGrid::AddItem(const CUIGridItem& item) { items_.push_back(item); }

void CUIGrid::Compute() {
  // Bounds start from the first item's cell. A degenerate cell (zero width or height) extends
  // right and bottom only to its left and top, so a cell of {3, 0, 3, 1} reaches no further than
  // column 3.
  bounds_ = items_.empty() ? RECT{0, 0, 0, 0} : items_.front().cell;
  for (const CUIGridItem& item : items_) {
    const RECT& cell = item.cell;
    const bool degenerate = cell.right == cell.left || cell.bottom == cell.top;
    bounds_.left = std::min(bounds_.left, cell.left);
    bounds_.top = std::min(bounds_.top, cell.top);
    bounds_.right = std::max(bounds_.right, degenerate ? cell.left : cell.right);
    bounds_.bottom = std::max(bounds_.bottom, degenerate ? cell.top : cell.bottom);
  }
  lineCount_ = static_cast<int>(std::max(bounds_.right - bounds_.left, bounds_.bottom - bounds_.top)) + 1;
  lines_.assign(static_cast<size_t>(lineCount_) + 1, Line{});
  // Sizes and weights must be distributed before the loop below turns them into starts and
  // prefixes.
  DistributeColumns();
  DistributeRows();
  for (int i = 1; i < lineCount_; ++i) {
    const Line& before = lines_[i - 1];
    Line& line = lines_[i];
    line.columnStart = before.columnStart + before.columnWidth;
    line.rowStart = before.rowStart + before.rowHeight;
    line.columnWeightPrefix = before.columnWeightPrefix + before.columnWeight;
    line.rowWeightPrefix = before.rowWeightPrefix + before.rowWeight;
  }
}

void CUIGrid::DistributeColumns() {
  std::vector<const CUIGridItem*> order;
  for (const CUIGridItem& item : items_) order.push_back(&item);
  // Narrow spans come first, so single-column items fix their widths before spanning items add
  // only what is still missing. Zero spans sort last and are skipped below, and the stable sort
  // keeps insertion order among equal span and left.
  std::stable_sort(order.begin(), order.end(), [](const CUIGridItem* a, const CUIGridItem* b) {
    const int spanA = SortSpan(a->cell.left, a->cell.right);
    const int spanB = SortSpan(b->cell.left, b->cell.right);
    return spanA != spanB ? spanA < spanB : a->cell.left < b->cell.left;
  });
  for (const CUIGridItem* item : order) {
    const int first = static_cast<int>(item->cell.left - bounds_.left);
    const int end = static_cast<int>(item->cell.right - bounds_.left);
    // Items whose span is empty or inverted add nothing to sizes or weights.
    if (first >= end) continue;
    Spread(first, end, static_cast<int>(item->measured.right - item->measured.left),
           [this](int i) -> int32_t& { return lines_[i].columnWidth; });
    // A line's weight is the largest weight of the items covering it, and a line no item covers
    // keeps weight 0 and so receives none of the extra space.
    for (int i = first; i < end; ++i) lines_[i].columnWeight = std::max(lines_[i].columnWeight, item->columnWeight);
  }
}

// This mirrors DistributeColumns with top and bottom in place of left and right.
void CUIGrid::DistributeRows() {
  std::vector<const CUIGridItem*> order;
  for (const CUIGridItem& item : items_) order.push_back(&item);
  std::stable_sort(order.begin(), order.end(), [](const CUIGridItem* a, const CUIGridItem* b) {
    const int spanA = SortSpan(a->cell.top, a->cell.bottom);
    const int spanB = SortSpan(b->cell.top, b->cell.bottom);
    return spanA != spanB ? spanA < spanB : a->cell.top < b->cell.top;
  });
  for (const CUIGridItem* item : order) {
    const int first = static_cast<int>(item->cell.top - bounds_.top);
    const int end = static_cast<int>(item->cell.bottom - bounds_.top);
    if (first >= end) continue;
    Spread(first, end, static_cast<int>(item->measured.bottom - item->measured.top),
           [this](int i) -> int32_t& { return lines_[i].rowHeight; });
    for (int i = first; i < end; ++i) lines_[i].rowWeight = std::max(lines_[i].rowWeight, item->rowWeight);
  }
}

RECT CUIGrid::CellRect(const RECT& cell) const {
  const Line& totals = lines_[lineCount_ - 1];
  // The extra space is the area minus the content total. It can be negative, in which case the
  // lines shrink by weight instead of growing.
  const int extraWidth = static_cast<int>(area_.right - area_.left) - totals.columnStart;
  const int extraHeight = static_cast<int>(area_.bottom - area_.top) - totals.rowStart;
  // Indices are clamped to the bounds, so a cell outside the grid maps onto its edge.
  const int left = static_cast<int>(Clamp(cell.left, bounds_.left, bounds_.right) - bounds_.left);
  const int right = static_cast<int>(Clamp(cell.right, bounds_.left, bounds_.right) - bounds_.left);
  const int top = static_cast<int>(Clamp(cell.top, bounds_.top, bounds_.bottom) - bounds_.top);
  const int bottom = static_cast<int>(Clamp(cell.bottom, bounds_.top, bounds_.bottom) - bounds_.top);
  auto x = [&](int i) {
    // Take two columns of 100 and 200 with weights 1 and 2 in an area 600 wide: the extra is 300
    // and the total weight is 3, so x(1) = 100 + 100 = 200 and x(2) = 300 + 300 = 600.
    return lines_[i].columnStart + Share(extraWidth, lines_[i].columnWeightPrefix, totals.columnWeightPrefix);
  };
  auto y = [&](int i) {
    return lines_[i].rowStart + Share(extraHeight, lines_[i].rowWeightPrefix, totals.rowWeightPrefix);
  };
  // Right and bottom are exclusive indices, so a cell of columns 0 to 1 spans x(0) to x(2).
  return {area_.left + x(left), area_.top + y(top), area_.left + x(right), area_.top + y(bottom)};
}




namespace {

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

void MoveTo(RECT& rect, LONG x, LONG y) {
  // The rectangle moves to (x, y) and keeps its size.
  rect = {x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
}

// The group's cell spans exactly its own grid's columns, and more than one.
bool HandsColumnsOn(const CUILayout& layout, const CUIGrid& grid) {
  const LONG span = layout.cell.right - layout.cell.left;
  return span == grid.Bounds().right - grid.Bounds().left && span > 1;
}

// A single column of the grid, spanning all of its rows.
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

CUIFontKey LayoutFontKey(const CUILayout& layout) {
  // The unit conversions below all depend on this key, so the same units convert differently under
  // a different font or size.
  return {layout.fontSize, std::string(layout.fontFace.GetString())};
}
CRect LayoutSizeRect(const CUILayout& layout) { return UnitSizeToHundredths(layout.size, LayoutFontKey(layout)); }
CRect LayoutInsetRect(const CUILayout& layout) { return UnitRectToHundredths(layout.inset, LayoutFontKey(layout)); }
CRect LayoutMarginRect(const CUILayout& layout) { return UnitRectToHundredths(layout.margin, LayoutFontKey(layout)); }
CRect LayoutFrameRect(const CUILayout& layout) { return UnitRectToHundredths(layout.frame, LayoutFontKey(layout)); }

void PlaceLayout(CUILayout& layout, const RECT& c) {
  const BYTE alignment = layout.alignment;
  // Placement starts from the measured size, moved to the cell's corner; the fill bits then
  // stretch it across the cell.
  RECT p = layout.measured;
  MoveTo(p, c.left, c.top);
  if (alignment & kAlignFillWidth) p.left = c.left, p.right = c.right;
  if (alignment & kAlignFillHeight) p.top = c.top, p.bottom = c.bottom;
  LONG dx = 0;
  // Both bits of a pair must be set to centre. Because kAlignCentreX contains kAlignRight, it is
  // tested first: with a cell 0 to 100 and a width of 40, dx = (100 - 40) / 2 = 30.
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
  // Measuring added the margin, so taking it off here leaves the placed rectangle as the control's
  // own.
  ShrinkBy(p, LayoutMarginRect(layout));
  layout.placed = p;
}

void GetRectWithMargins(const CUILayout& layout, RECT& rect) {
  rect = layout.placed;
  GrowBy(rect, LayoutFrameRect(layout));
}

void MeasureControl(CUILayout& layout, std::string_view widthText, std::string_view heightText) {
  RECT r = LayoutSizeRect(layout);
  // The size rectangle is (0, 0, width, height), and only the dimension that is 0 is measured from
  // its text: a width of 0 with a height of 20 takes its width from widthText.
  if (IsEmpty(r)) {
    if (r.right == 0) r.right = MeasureTextInUnits(widthText, layout.fontSize, layout.fontFace).cx;
    if (r.bottom == 0) r.bottom = MeasureTextInUnits(heightText, layout.fontSize, layout.fontFace).cy;
  }
  // Growing pushes left and top below zero, so the measured rectangle is not at the origin;
  // PlaceLayout moves it before use.
  GrowBy(r, LayoutInsetRect(layout));
  GrowBy(r, LayoutMarginRect(layout));
  layout.measured = r;
}

void MeasureGroup(const CUIGroupLayout& group, CUIGrid* parentGrid) {
  CUILayout& layout = group.layout;
  CUIGrid& grid = group.grid;
  // The grid is rebuilt on every measure, so items from an earlier pass do not pile up.
  grid.Clear();
  const RECT size = LayoutSizeRect(layout);
  RECT area = size;
  // Only the width can fall back to text; the height comes from the grid.
  if (IsEmpty(area) && area.right == 0)
    area.right = MeasureTextInUnits(group.widthText, layout.fontSize, layout.fontFace).cx;
  grid.Area() = area;
  for (CUILayoutMember* member : group.members) {
    // Each member is measured with this grid as its parent before its own item is added, so a
    // nested group's column items go in ahead of its own item.
    member->Measure(&grid);
    const CUILayout& own = member->GetLayout();
    grid.AddItem({own.cell, own.columnWeight, own.rowWeight, own.measured});
  }
  grid.Compute();
  // LineCount exceeds 1 only when the bounds have some extent. The area then grows to cover the
  // origin and the content totals, while an empty grid keeps the given size.
  if (grid.LineCount() > 1) {
    RECT& a = grid.Area();
    a = {std::min<LONG>(a.left, 0), std::min<LONG>(a.top, 0), std::max<LONG>(a.right, grid.TotalWidth()),
         std::max<LONG>(a.bottom, grid.TotalHeight())};
  }
  RECT r = grid.Area();
  // A size that is given overrides the grid's extent in that dimension.
  if (size.right != 0) r.left = size.left, r.right = size.right;
  if (size.bottom != 0) r.top = size.top, r.bottom = size.bottom;
  GrowBy(r, LayoutInsetRect(layout));
  GrowBy(r, LayoutMarginRect(layout));
  layout.measured = r;

  // Each column is handed up as a one-column item with the group's rows and that column's weight.
  // Its width is the column's CellRect in the area just computed, so it includes the column's
  // share of any extra area.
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
  // Before alignment, each own column receives an item as wide as the matching parent column and
  // as tall as its own first row. Since Spread only grows lines, each column after the second
  // Compute is at least as wide as the parent's, and the measured size becomes the grid's area.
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
    layout.measured = grid.Area();
  }
  PlaceLayout(layout, cell);
  RECT content = layout.placed;
  // With its own window, the members sit in the group's client area, so the content is moved to
  // the origin.
  if (group.ownWindow) MoveTo(content, 0, 0);
  ShrinkBy(content, LayoutInsetRect(layout));
  grid.Area() = content;
  // Each member is placed at its cell within the inset content, with this grid as its parent.
  for (CUILayoutMember* member : group.members) member->Place(grid.CellRect(member->GetLayout().cell), &grid);
}

void MeasureNatural(CUILayoutMember& description, bool limitToWorkArea) {
  // With no parent grid, no columns are handed up.
  description.Measure(nullptr);
  RECT rect = description.GetLayout().measured;
  MoveTo(rect, 0, 0);
  if (limitToWorkArea) {
    // The size is compared with the work area in pixels and then converted back to hundredths.
    RectFromHundredths(rect);
    RECT workArea{0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    rect.right = std::min(rect.right, workArea.right - workArea.left);
    rect.bottom = std::min(rect.bottom, workArea.bottom - workArea.top);
    RectToHundredths(rect);
  }
  description.Place(rect, nullptr);
}
