/*
 * Holds the base cell control, which remembers the cell it is bound to and passes its editing
 * hooks for that cell to the grid, and the static text control built on it. A static cell is drawn
 * in three steps: its background, then the style's font and colours are selected, then the value
 * is drawn with flags taken from the style's alignment and wrapping. A font the draw creates is
 * put back and deleted before the draw returns.
 */
#include "platform/grid/GXControl.h"

#include "platform/grid/GXBrowserWnd.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextDrawing.h"

// IsInit needs both to be above zero, so binding to row or column 0 leaves the control
// uninitialised.
void CGXControl::Init(ROWCOL row, ROWCOL col) {
  row_ = row;
  col_ = col;
}

void CGXControl::Draw(HDC dc, const RECT& rect, ROWCOL, ROWCOL, const CGXStyle& style) {
  DrawBackground(dc, rect, style);
}

bool CGXControl::OnStartEditing() { return grid_->OnStartEditing(row_, col_); }

bool CGXControl::OnEndEditing() { return grid_->OnEndEditing(row_, col_); }

RECT CGXControl::GetCellRect(ROWCOL row, ROWCOL col) { return grid_->CalcRectFromRowCol(row, col); }

RECT CGXControl::GetTextRect(const RECT& rect) {
  // A cell of {0,0,60,20} gives text room {2,1,57,18}.
  return {rect.left + 2, rect.top + 1, rect.right - 3, rect.bottom - 2};
}

void CGXControl::DrawBackground(HDC dc, const RECT& rect, const CGXStyle& style) {
  // FillRect takes the brush without selecting it, so the brush can be deleted right after the
  // fill.
  const HBRUSH brush = ::CreateSolidBrush(style.GetInterior());
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

UINT CGXStatic::FormatFlags(const CGXStyle& style) {
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
  // An open alignment falls to left or top, which add no flag because DT_LEFT and DT_TOP are zero.
  switch (style.horzAlign.value_or(GXHorzAlign::left)) {
    case GXHorzAlign::center:
      flags |= DT_CENTER;
      break;
    case GXHorzAlign::right:
      flags |= DT_RIGHT;
      break;
    case GXHorzAlign::left:
      break;
  }
  switch (style.vertAlign.value_or(GXVertAlign::top)) {
    case GXVertAlign::center:
      // DrawText honours vertical centring and bottom only with DT_SINGLELINE, so a wrapped cell
      // stays at the top.
      flags |= DT_VCENTER;
      break;
    case GXVertAlign::bottom:
      flags |= DT_BOTTOM;
      break;
    case GXVertAlign::top:
      break;
  }
  // A single line that does not fit ends in "...", so the cell shows that it goes on.
  return flags | (style.GetWrapText() ? DT_WORDBREAK : DT_SINGLELINE | DT_END_ELLIPSIS);
}

HGDIOBJ CGXStatic::SelectTextLook(HDC dc, const CGXStyle& style, HFONT& created) {
  // created is null when the style has no font; the caller then has nothing to put back.
  created = style.font ? ::CreateFontIndirect(&*style.font) : nullptr;
  const HGDIOBJ previous = created ? ::SelectObject(dc, created) : nullptr;
  ::SetTextColor(dc, style.GetTextColor());
  ::SetBkColor(dc, style.GetInterior());
  ::SetBkMode(dc, TRANSPARENT);
  return previous;
}

void CGXStatic::Draw(HDC dc, const RECT& rect, ROWCOL, ROWCOL, const CGXStyle& style) {
  DrawBackground(dc, rect, style);
  const CString text = style.GetValue();
  // A cell 1 px wide or under 2 px high would leave an inverted text rectangle, so only the
  // background is drawn.
  if (text.IsEmpty() || rect.right - rect.left <= 1 || rect.bottom - rect.top < 2) return;
  RECT textRect = GetTextRect(rect);
  HFONT created = nullptr;
  const HGDIOBJ previous = SelectTextLook(dc, style, created);
  ::DrawText(dc, text.GetString(), text.GetLength(), &textRect, FormatFlags(style));
  // The earlier font is selected back first because the created one cannot be deleted while it is
  // selected.
  if (created) {
    ::SelectObject(dc, previous);
    ::DeleteObject(created);
  }
}
