#pragma once
// Invalid areas and painting. A window keeps the bounding rectangle of its invalid
// area; WM_PAINT is made for it on retrieval while that area exists (never
// queued), parents before children. While a window or one of its parents has
// WM_SETREDRAW off, it is not invalidated and not painted; turning it on again
// does not invalidate.

#include <optional>

#include "platform/win32/GdiTypes.h"

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Paints the window and its children now when they have an invalid area.
BOOL UpdateWindow(HWND window);
// Supports RDW_INVALIDATE, RDW_VALIDATE, RDW_ERASE, RDW_ALLCHILDREN,
// RDW_NOCHILDREN and RDW_UPDATENOW; the region must be null.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

