#pragma once
// The trackbar (class TRACKBAR_CLASS): a thumb moved along a channel to choose a
// position in a range, 0 to 100 when new, horizontal unless TBS_VERT.
//
// Positions set by message clamp to the range and never notify. Keys (arrows,
// page keys, Home, End) and the mouse send the parent WM_HSCROLL (vertical:
// WM_VSCROLL) with the codes TB_LINEUP to TB_ENDTRACK and the trackbar as lParam:
// a key sends its code after moving the thumb and TB_ENDTRACK when released; a
// press on the channel pages toward the pointer, repeating on a kernel timer while
// held; dragging the thumb sends TB_THUMBTRACK with each new position, the release
// TB_THUMBPOSITION and TB_ENDTRACK. A page is a fifth of the range until
// TBM_SETPAGESIZE. Tic marks stand at both ends and, with TBS_AUTOTICKS, at every
// multiple of the tic frequency, or at the positions given by TBM_SETTIC. A buddy
// (TBM_SETBUDDY) is moved beside the trackbar: wParam TRUE at its left (top),
// FALSE at its right (bottom). The parent gives the colours with WM_CTLCOLORSTATIC.

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowMessages.h"

inline constexpr const char* TRACKBAR_CLASS = "msctls_trackbar32";
inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_GETTIC = WM_USER + 3;  // wParam: index of a tic set by TBM_SETTIC; -1 if none
inline constexpr UINT TBM_SETTIC = WM_USER + 4;  // lParam: position
inline constexpr UINT TBM_SETPOS = WM_USER + 5;  // wParam: redraw; lParam: position
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;  // wParam: redraw; lParam: MAKELONG(minimum, maximum)
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;  // wParam: redraw; lParam: minimum
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr UINT TBM_CLEARTICS = WM_USER + 9;
inline constexpr UINT TBM_GETNUMTICS = WM_USER + 16;
inline constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;  // answers the previous size
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
inline constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;  // lParam: RECT* (client)
inline constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26;
inline constexpr UINT TBM_SETBUDDY = WM_USER + 32;  // wParam: TRUE left or top; lParam: buddy; answers the previous
inline constexpr UINT TBM_GETBUDDY = WM_USER + 33;
inline constexpr DWORD TBS_AUTOTICKS = 0x0001;
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_HORZ = 0x0000;
inline constexpr DWORD TBS_NOTICKS = 0x0010;
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_TOP = 6;
inline constexpr WORD TB_BOTTOM = 7;
inline constexpr WORD TB_ENDTRACK = 8;

namespace qv {

void RegisterTrackbarControl();

}  // namespace qv
