#include "forms/UIGrid.h"

#include <algorithm>
#include <limits>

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
  lines_.assign(2, Line{});
}

void CUIGrid::AddItem(const CUIGridItem& item) { items_.push_back(item); }

void CUIGrid::Compute() {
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
  std::stable_sort(order.begin(), order.end(), [](const CUIGridItem* a, const CUIGridItem* b) {
    const int spanA = SortSpan(a->cell.left, a->cell.right);
    const int spanB = SortSpan(b->cell.left, b->cell.right);
    return spanA != spanB ? spanA < spanB : a->cell.left < b->cell.left;
  });
  for (const CUIGridItem* item : order) {
    const int first = static_cast<int>(item->cell.left - bounds_.left);
    const int end = static_cast<int>(item->cell.right - bounds_.left);
    if (first >= end) continue;
    Spread(first, end, static_cast<int>(item->measured.right - item->measured.left),
           [this](int i) -> int32_t& { return lines_[i].columnWidth; });
    for (int i = first; i < end; ++i) lines_[i].columnWeight = std::max(lines_[i].columnWeight, item->columnWeight);
  }
}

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
  const int extraWidth = static_cast<int>(area_.right - area_.left) - totals.columnStart;
  const int extraHeight = static_cast<int>(area_.bottom - area_.top) - totals.rowStart;
  const int left = static_cast<int>(Clamp(cell.left, bounds_.left, bounds_.right) - bounds_.left);
  const int right = static_cast<int>(Clamp(cell.right, bounds_.left, bounds_.right) - bounds_.left);
  const int top = static_cast<int>(Clamp(cell.top, bounds_.top, bounds_.bottom) - bounds_.top);
  const int bottom = static_cast<int>(Clamp(cell.bottom, bounds_.top, bounds_.bottom) - bounds_.top);
  auto x = [&](int i) {
    return lines_[i].columnStart + Share(extraWidth, lines_[i].columnWeightPrefix, totals.columnWeightPrefix);
  };
  auto y = [&](int i) {
    return lines_[i].rowStart + Share(extraHeight, lines_[i].rowWeightPrefix, totals.rowWeightPrefix);
  };
  return {area_.left + x(left), area_.top + y(top), area_.left + x(right), area_.top + y(bottom)};
}
