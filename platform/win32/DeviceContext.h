#pragma once
// Device contexts: the state drawing calls use (selected font, pen, brush and
// bitmap, colours, background mode, current position) and the shapes they draw
// on the surface of the window or bitmap (DrawingSurface.h). Logical and device
// coordinates are the same (LPtoDP is the identity).

#include "platform/win32/GdiTypes.h"

// A null window gives a context of the whole screen.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A context that draws into the bitmap selected into it (at first a 1 × 1 bitmap).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HWND WindowFromDC(HDC dc);
int SaveDC(HDC dc);
// A negative level counts back from the last save.
BOOL RestoreDC(HDC dc, int savedLevel);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int GetDeviceCaps(HDC dc, int index);
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rasterOperation);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rasterOperation);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
inline constexpr UINT DI_NORMAL = 0x0003;
// The icon stretched to width x height (0: the system icon size); FALSE for a handle that
// is no live icon.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags);

namespace qv {
class DrawingSurface;
struct TextStyle;
}  // namespace qv

