#pragma once
// The up-down control (class UPDOWN_CLASS): two arrows that step a position in a
// range, usually shown beside a buddy edit.
//
// UDM_SETRANGE packs the upper bound in the low word and the lower in the high
// word; a new control runs from 100 down to 0. The up (or, with UDS_HORZ, right)
// arrow steps toward the upper bound, which may lie below the lower one. Positions
// clamp to the range; with UDS_WRAP a step past one end goes to the other. A press
// on an arrow steps once and, held, repeats on a kernel timer. Each step asks the
// parent with UDN_DELTAPOS (non-zero keeps the position), then sends it WM_VSCROLL
// (WM_HSCROLL) SB_THUMBPOSITION with the position; the release sends SB_ENDSCROLL.
// With UDS_SETBUDDYINT the position is read from the buddy's text before a step
// and written back with WM_SETTEXT, so an edit buddy notifies its parent. With
// UDS_ARROWKEYS the arrow keys in the buddy step. UDS_ALIGNRIGHT and UDS_ALIGNLEFT
// place the control at that side of its buddy, which gives up the room.

#include "platform/win32/GdiTypes.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/WindowMessages.h"

inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;  // lParam: MAKELONG(upper, lower)
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;  // answers the previous position
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;  // answers the previous buddy
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;  // wParam: lower; lParam: upper
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // wParam, lParam: int* lower, upper
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr UINT UDN_FIRST = 0U - 721U;
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};

namespace qv {

void RegisterUpDownControl();

}  // namespace qv
