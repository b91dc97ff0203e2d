/*
 * Answers the Metrics queries from constants: a table for system metrics, a fixed work area and
 * dpi, and text measures derived from the font's em height. TextExtent builds on TextMetrics and
 * treats every byte as one average-width cell.
 */
#include "platform/win32/FixedMetrics.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

struct MetricValue {
  int index;
  int value;
};

// Unordered, and SystemMetric scans it linearly, so the first entry for an index wins and an index
// not listed answers 0.
constexpr MetricValue kSystemMetrics[] = {
    {SM_CXSCREEN, 1280},  {SM_CYSCREEN, 1024},    {SM_CXVSCROLL, 17},    {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 23},   {SM_CXBORDER, 1},       {SM_CYBORDER, 1},      {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},   {SM_CYVTHUMB, 17},      {SM_CXHTHUMB, 17},     {SM_CXICON, 32},
    {SM_CYICON, 32},      {SM_CXCURSOR, 32},      {SM_CYCURSOR, 32},     {SM_CYMENU, 20},
    {SM_CXFULLSCREEN, 1280}, {SM_CYFULLSCREEN, 961}, {SM_MOUSEPRESENT, 1}, {SM_CYVSCROLL, 17},
    {SM_CXHSCROLL, 17},   {SM_CXMIN, 136},        {SM_CYMIN, 39},        {SM_CXSIZE, 36},
    {SM_CYSIZE, 22},      {SM_CXFRAME, 4},        {SM_CYFRAME, 4},       {SM_CXMINTRACK, 136},
    {SM_CYMINTRACK, 39},  {SM_CXDOUBLECLK, 4},    {SM_CYDOUBLECLK, 4},   {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},       {SM_CXSMICON, 16},      {SM_CYSMICON, 16},     {SM_CYSMCAPTION, 17},
    {SM_CXMAXTRACK, 1292}, {SM_CYMAXTRACK, 1036}, {SM_CXMAXIMIZED, 1288}, {SM_CYMAXIMIZED, 992},
    {SM_CXMENUCHECK, 15}, {SM_CYMENUCHECK, 15},   {SM_CXDRAG, 4},        {SM_CYDRAG, 4},
};

// Height of a character cell's em square: a negative height is the character
// height, a positive one the cell height (em = 4/5 of it), 0 means 10 points.
int EmHeight(const LOGFONT& font) {
  if (font.lfHeight < 0) return -font.lfHeight;
  // For example, lfHeight 20 gives 20 * 4 / 5 = 16, and lfHeight 1 gives 0, which is raised to 1.
  if (font.lfHeight > 0) return std::max(1, font.lfHeight * 4 / 5);
  return 13;
}

}  // namespace

int FixedMetrics::SystemMetric(int index) const {
  for (const MetricValue& metric : kSystemMetrics)
    if (metric.index == index) return metric.value;
  return 0;
}

RECT FixedMetrics::WorkArea() const { return {0, 0, 1280, 984}; }

int FixedMetrics::Dpi() const { return 96; }

LOGFONT FixedMetrics::MessageFont() const {
  LOGFONT font;
  font.lfHeight = -12;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(font.lfFaceName, "Liberation Sans");
  return font;
}

TEXTMETRIC FixedMetrics::TextMetrics(const LOGFONT& font) const {
  // Worked example with MessageFont's height of -12: em 12, ascent 12, descent 3, height 15,
  // average width 12 * 5 / 8 = 7, or 8 when the weight is at least FW_SEMIBOLD.
  const int em = EmHeight(font);
  const bool bold = font.lfWeight >= FW_SEMIBOLD;
  TEXTMETRIC metrics;
  metrics.tmAscent = em;
  metrics.tmDescent = em / 4;
  metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
  metrics.tmInternalLeading = em / 4;
  metrics.tmExternalLeading = em / 8;
  // A positive lfWidth is taken as the average width as given, with no extra pixel for bold.
  metrics.tmAveCharWidth = font.lfWidth > 0 ? font.lfWidth : std::max(1, em * 5 / 8) + (bold ? 1 : 0);
  metrics.tmMaxCharWidth = 2 * metrics.tmAveCharWidth;
  // FW_DONTCARE is reported as FW_NORMAL; any other weight passes through.
  metrics.tmWeight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
  metrics.tmDigitizedAspectX = Dpi();
  metrics.tmDigitizedAspectY = Dpi();
  metrics.tmFirstChar = 0x20;
  metrics.tmLastChar = 0xFF;
  metrics.tmDefaultChar = '?';
  metrics.tmBreakChar = ' ';
  metrics.tmItalic = font.lfItalic;
  metrics.tmUnderlined = font.lfUnderline;
  metrics.tmStruckOut = font.lfStrikeOut;
  metrics.tmCharSet = font.lfCharSet;
  return metrics;
}

SIZE FixedMetrics::TextExtent(const LOGFONT& font, std::string_view text) const {
  const TEXTMETRIC metrics = TextMetrics(font);
  // "abc" in the message font measures 21 × 15; an empty view gives width 0 with the full line
  // height.
  return {static_cast<LONG>(text.size()) * metrics.tmAveCharWidth, metrics.tmHeight};
}

}  // namespace qv
