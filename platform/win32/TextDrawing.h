#pragma once
// Measuring and drawing text in a device context's font (sizes come from the
// installed metrics). Tab stops: none given means one every 8 average character
// widths; one value is the distance between stops; several are positions, after
// the last of which a tab is one average character wide.

#include "platform/win32/GdiTypes.h"

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size);
int GetTextFace(HDC dc, int size, LPSTR face);
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx);
// Answers the height of the text; a length of -1 reads up to the terminating zero.
int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
// Tab stops are measured from tabOrigin. Answers width (low word) and height (high word).
LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops,
                   int tabOrigin);
DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int length, int tabCount, const INT* tabStops);
