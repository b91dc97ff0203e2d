#pragma once
// The image list: a row of equally sized icons, drawn by index. Lists and trees draw
// their rows' images from one. The list keeps the icon handles it is given (system
// icons live for the run); destroying the list frees only the list.

#include "platform/win32/DeviceContext.h"
#include "platform/win32/WindowTypes.h"

struct IMAGELIST_;
using HIMAGELIST = IMAGELIST_*;

inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILD_NORMAL = 0x0000;

// Images of cx x cy pixels; the colour flags and sizes to reserve change nothing.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Replaces the image at the index, or appends with -1; answers its index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// Draws the image at (x, y) in the list's size; FALSE for an index it does not hold.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
