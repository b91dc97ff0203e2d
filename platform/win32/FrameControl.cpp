/*
 * Draws the frame-control parts with plain GDI calls. DrawFrameControl dispatches by kind to a
 * painter, which fills the face and then draws the mark chosen by the state's low byte, usually
 * inside the rectangle Inner gives. Every pen and brush made here is deleted before return, and
 * objects selected into the context are selected back.
 */
#include "platform/win32/FrameControl.h"

#include <algorithm>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Rect.h"

namespace {

enum class Toward { up, down, left, right };

void Fill(HDC dc, RECT rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A solid triangle in the middle of the rectangle, one pixel row per step.
void Arrow(HDC dc, const RECT& rect, Toward toward, COLORREF colour) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The arrow is a third of the shorter side deep; a 12 × 9 rectangle gives 3 rows.
  const int rows = std::max(1, std::min(width, height) / 3);
  const int centreX = rect.left + width / 2;
  const int centreY = rect.top + height / 2;
  for (int row = 0; row < rows; ++row) {
    // Row 0 is the tip.
    const int along = row - rows / 2;
    switch (toward) {
      // Pointing up, the tip lies above the centre and each lower row is one pixel wider on each
      // side; the other cases mirror or transpose this.
      case Toward::up: Fill(dc, {centreX - row, centreY + along, centreX + row + 1, centreY + along + 1}, colour); break;
      case Toward::down: Fill(dc, {centreX - row, centreY - along, centreX + row + 1, centreY - along + 1}, colour); break;
      case Toward::left: Fill(dc, {centreX + along, centreY - row, centreX + along + 1, centreY + row + 1}, colour); break;
      case Toward::right: Fill(dc, {centreX - along, centreY - row, centreX - along + 1, centreY + row + 1}, colour); break;
    }
  }
}

void Lines(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points) {
  const HPEN pen = CreatePen(PS_SOLID, width, colour);
  const HGDIOBJ previous = SelectObject(dc, pen);
  bool first = true;
  for (POINT point : points) {
    // The first point only moves the pen; each later point draws a segment from the one before.
    if (first) MoveToEx(dc, point.x, point.y, nullptr);
    else LineTo(dc, point.x, point.y);
    first = false;
  }
  SelectObject(dc, previous);
  DeleteObject(pen);
}

// A tick within the square.
void Tick(HDC dc, const RECT& box, COLORREF colour) {
  const int size = std::min(box.right - box.left, box.bottom - box.top);
  // The tick fits a centred square of the shorter side, so a 20 × 10 box draws it in the middle 10
  // × 10.
  const int x = box.left + (box.right - box.left - size) / 2;
  const int y = box.top + (box.bottom - box.top - size) / 2;
  Lines(dc, colour, std::max(1, size / 7),
        {{x + size / 5, y + size / 2}, {x + size * 2 / 5, y + size * 7 / 10}, {x + size * 4 / 5, y + size / 4}});
}

void Face(HDC dc, RECT rect, UINT state) {
  Fill(dc, rect, GetSysColor(COLOR_3DFACE));
  // A flat face gets a one-pixel shadow frame and no raised or sunken edge, whatever DFCS_PUSHED
  // says.
  if (state & DFCS_FLAT) {
    const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &rect, frame);
    DeleteObject(frame);
  } else {
    DrawEdge(dc, &rect, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
}

COLORREF MarkColour(UINT state) { return GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT); }

// The mark moves one pixel down and right while pushed.
RECT Inner(RECT rect, UINT state) {
  // The 2-pixel inset keeps the mark off the edge that Face draws.
  InflateRect(&rect, -2, -2);
  if (state & DFCS_PUSHED) OffsetRect(&rect, 1, 1);
  return rect;
}

void Caption(HDC dc, const RECT& rect, UINT state) {
  Face(dc, rect, state);
  RECT mark = Inner(rect, state);
  // A 16-pixel square becomes 12 after Inner, then loses 12 / 5 = 2 pixels per side, leaving an
  // 8-pixel mark.
  InflateRect(&mark, -(mark.right - mark.left) / 5, -(mark.bottom - mark.top) / 5);
  const COLORREF colour = MarkColour(state);
  // The kind is in the low byte; flags such as DFCS_PUSHED and DFCS_INACTIVE sit above it.
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE:
      Lines(dc, colour, 1, {{mark.left, mark.top}, {mark.right, mark.bottom}});
      Lines(dc, colour, 1, {{mark.right - 1, mark.top}, {mark.left - 1, mark.bottom}});
      break;
    case DFCS_CAPTIONMIN: Fill(dc, {mark.left, mark.bottom - 2, mark.right, mark.bottom}, colour); break;
    case DFCS_CAPTIONMAX: {
      const HBRUSH frame = CreateSolidBrush(colour);
      FrameRect(dc, &mark, frame);
      DeleteObject(frame);
      Fill(dc, {mark.left, mark.top, mark.right, mark.top + 2}, colour);
      break;
    }
    case DFCS_CAPTIONRESTORE: {
      const HBRUSH frame = CreateSolidBrush(colour);
      const int shift = (mark.right - mark.left) / 3;
      // Restore draws two overlapping frames. The front one is filled with the face colour first,
      // so it hides the back frame's lines where they overlap.
      RECT back{mark.left + shift, mark.top, mark.right, mark.bottom - shift};
      RECT front{mark.left, mark.top + shift, mark.right - shift, mark.bottom};
      FrameRect(dc, &back, frame);
      Fill(dc, front, GetSysColor(COLOR_3DFACE));
      FrameRect(dc, &front, frame);
      DeleteObject(frame);
      break;
    }
    default: break;
  }
}

void Scroll(HDC dc, const RECT& rect, UINT state) {
  Face(dc, rect, state);
  const RECT mark = Inner(rect, state);
  const COLORREF colour = MarkColour(state);
  switch (state & 0xFF) {
    case DFCS_SCROLLUP: Arrow(dc, mark, Toward::up, colour); break;
    case DFCS_SCROLLLEFT: Arrow(dc, mark, Toward::left, colour); break;
    case DFCS_SCROLLRIGHT: Arrow(dc, mark, Toward::right, colour); break;
    default: Arrow(dc, mark, Toward::down, colour); break;  // down and the combo box's button
  }
}

void Button(HDC dc, const RECT& rect, UINT state) {
  if (state & DFCS_BUTTONPUSH) {
    Face(dc, rect, state);
    return;
  }
  // Pushed or inactive boxes use the face colour as their ground instead of the window colour.
  const COLORREF ground = GetSysColor((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_3DFACE : COLOR_WINDOW);
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  const HBRUSH brush = CreateSolidBrush(ground);
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  const HGDIOBJ oldBrush = SelectObject(dc, brush);
  if (state & DFCS_BUTTONRADIO) {
    Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    if (state & DFCS_CHECKED) {
      RECT dot = rect;
      // The dot is inset three tenths per side, leaving the middle two fifths.
      InflateRect(&dot, -(rect.right - rect.left) * 3 / 10, -(rect.bottom - rect.top) * 3 / 10);
      const HBRUSH markBrush = CreateSolidBrush(MarkColour(state));
      SelectObject(dc, markBrush);
      Ellipse(dc, dot.left, dot.top, dot.right, dot.bottom);
      // The box brush goes back into the context before the dot brush is deleted, so a deleted
      // brush is never left selected.
      SelectObject(dc, brush);
      DeleteObject(markBrush);
    }
  } else {
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    // Inner is given state 0, so a pushed check box does not shift its tick.
    if (state & DFCS_CHECKED) Tick(dc, Inner(rect, 0), MarkColour(state));
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void Menu(HDC dc, const RECT& rect, UINT state) {
  const COLORREF colour = GetTextColor(dc);
  switch (state & 0xFF) {
    case DFCS_MENUARROW: Arrow(dc, rect, Toward::right, colour); break;
    case DFCS_MENUCHECK: Tick(dc, rect, colour); break;
    case DFCS_MENUBULLET: {
      RECT dot = rect;
      // The bullet fills the middle third of the rectangle.
      InflateRect(&dot, -(rect.right - rect.left) / 3, -(rect.bottom - rect.top) / 3);
      Fill(dc, dot, colour);
      break;
    }
    default: break;
  }
}

}  // namespace

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT kind, UINT state) {
  // A null context or rectangle answers FALSE without drawing.
  if (!dc || !rect) return FALSE;
  switch (kind) {
    case DFC_CAPTION: Caption(dc, *rect, state); return TRUE;
    case DFC_MENU: Menu(dc, *rect, state); return TRUE;
    case DFC_SCROLL: Scroll(dc, *rect, state); return TRUE;
    case DFC_BUTTON: Button(dc, *rect, state); return TRUE;
    default: return FALSE;
  }
}
