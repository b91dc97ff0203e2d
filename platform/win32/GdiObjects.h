#pragma once
// Fonts, pens, brushes and bitmaps, the stock objects and the system colours
// (a fixed table, documented in docs/architecture.md). A font keeps every
// LOGFONT field it was made with, whatever the face.

#include <optional>

#include "platform/win32/GdiTypes.h"

HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face);
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// A rectangle region (the only kind there is), for SetWindowRgn.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HGDIOBJ GetStockObject(int object);
// Stock objects are never deleted.
BOOL DeleteObject(HGDIOBJ object);
// Copies the LOGFONT, LOGPEN, LOGBRUSH or BITMAP of the object; answers the bytes
// copied (or needed, when out is null), 0 for an unknown object.
int GetObject(HGDIOBJ object, int size, void* out);
DWORD GetObjectType(HGDIOBJ object);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

