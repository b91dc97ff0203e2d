#pragma once
// CPoint, CSize and CRect: the kernel's POINT, SIZE and RECT with constructors and the
// measures handlers and layout code use.

#include "platform/win32/WindowTypes.h"

class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(int x, int y) : POINT{x, y} {}
  CPoint(POINT point) : POINT(point) {}
  // The signed 16-bit halves of a mouse message's lParam.
  explicit CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}
};

class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(int cx, int cy) : SIZE{cx, cy} {}
  CSize(SIZE size) : SIZE(size) {}
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int left, int top, int right, int bottom) : RECT{left, top, right, bottom} {}
  CRect(const RECT& rect) : RECT(rect) {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};
