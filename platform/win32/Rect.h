#pragma once
// Rectangle arithmetic. A rectangle includes its left and top edges and excludes
// its right and bottom edges.

#include "platform/win32/WindowTypes.h"

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* target, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// FALSE (and an empty result) when the rectangles do not overlap.
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
// The smallest rectangle holding both; an empty rectangle adds nothing.
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
