#pragma once
// Scroll bars of windows styled WS_VSCROLL or WS_HSCROLL: SM_CXVSCROLL (SM_CYHSCROLL)
// wide, beside the client area, an arrow at each end and a thumb sized by the page.
// A press on an arrow sends the window WM_VSCROLL (WM_HSCROLL) SB_LINEUP or
// SB_LINEDOWN, on the track beside the thumb SB_PAGEUP or SB_PAGEDOWN; dragging the
// thumb sends SB_THUMBTRACK with each new position, its release SB_THUMBPOSITION;
// every release ends with SB_ENDSCROLL. The window moves the position itself with
// SetScrollInfo or SetScrollPos. ShowScrollBar adds or removes the style.

#include <optional>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowMessages.h"

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_BOTH = 3;

inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// Positions clamp to nMin .. nMax - nPage + 1. Answers the position.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
// Answers the previous position.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

namespace qv {

// The parts of a window's scroll bar, relative to its window rectangle; empty
// rectangles when the window has no such bar.
struct ScrollBarParts {
  RECT bar;
  RECT lessArrow;  // up or left
  RECT moreArrow;
  RECT thumb;
};
ScrollBarParts ScrollBarPartsOf(HWND window, int bar);

// Where a scroll code moves a window's position along its bar: a line, a page (the bar's
// page, at least 1), an end, or the thumb's track position; kept inside the bar's range
// less its page. Nothing for another code.
std::optional<int> ScrolledPosition(HWND window, int bar, WORD code, int position, int line = 1);

}  // namespace qv

namespace qv::detail {

// A button press outside the window's client area: true when it hit a scroll bar,
// which then follows the mouse until the release.
bool PressScrollBar(HWND window, POINT screen);
// While a press on a scroll bar is followed, takes the mouse events (true).
bool FollowScrollBar(UINT message, POINT screen);

}  // namespace qv::detail
