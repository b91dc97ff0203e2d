/*
 * Keeps each window's scroll ranges in a map keyed by handle; an entry is made with defaults on
 * first access. Each bar's geometry is derived from the window's client area and system metrics.
 * PressScrollBar records what a press hit in one process-wide Follow. An arrow or track press also
 * starts a timer that resends the code while the pointer stays on the pressed part. A thumb press
 * instead switches to tracking, where FollowScrollBar turns pointer moves into nTrackPos and
 * SB_THUMBTRACK. The release sends the final messages, clears the Follow and kills the timer.
 */
#include "platform/win32/ScrollBar.h"

#include <algorithm>
#include <map>

#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/Timer.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/internal/Hooks.h"

namespace {

// The shortest a thumb gets, unless the track itself is shorter.
constexpr int kMinimumThumb = 8;
// A held arrow or track repeats its code, as the up-down's arrows do.
constexpr UINT_PTR kRepeatTimer = 0xFFFF5C00;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

struct Bars {
  // A bar never set up spans 0 to 100, with no page and position 0.
  SCROLLINFO vertical{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
  SCROLLINFO horizontal{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
};

// The press being followed: which bar of which window, what it does, and for a
// thumb where it was grabbed.
struct Follow {
  HWND window = nullptr;
  int bar = SB_VERT;
  // SB_ENDSCROLL marks that no press is being followed.
  WORD code = SB_ENDSCROLL;
  int grab = 0;  // from the thumb's start to the pointer, along the bar
};

std::map<HWND, Bars>& AllBars() {
  static std::map<HWND, Bars> bars;
  return bars;
}

Follow& Following() {
  static Follow follow;
  return follow;
}

SCROLLINFO* InfoOf(HWND window, int bar) {
  // Any other bar value, SB_BOTH included, answers null. A live window with no entry gets default
  // bars through operator[].
  if (!IsWindow(window) || (bar != SB_VERT && bar != SB_HORZ)) return nullptr;
  Bars& bars = AllBars()[window];
  return bar == SB_VERT ? &bars.vertical : &bars.horizontal;
}

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

int MaximumPosition(const SCROLLINFO& info) {
  // This is the highest position that still shows a full page: range 0..100 with page 10 gives 91.
  // A page of 0 or 1 leaves nMax, and nMin bounds the result from below.
  return std::max(info.nMin, info.nMax - std::max(0, static_cast<int>(info.nPage) - 1));
}

void Redraw(HWND window, BOOL redraw) {
  if (redraw) InvalidateRect(window, nullptr, FALSE);
}

bool Tracking(HWND window, int bar) {
  const Follow& follow = Following();
  // This holds only while this bar's thumb is dragged, and then nTrackPos rather than nPos places
  // the thumb.
  return follow.window == window && follow.bar == bar && follow.code == SB_THUMBTRACK;
}

// The length of the track and the thumb, and the thumb's offset in the track.
struct Track {
  int start;
  int length;
  int thumb;
  int offset;
};

Track TrackOf(HWND window, int bar, const RECT& barRect) {
  const bool vertical = bar == SB_VERT;
  const int along = vertical ? barRect.bottom - barRect.top : barRect.right - barRect.left;
  // Each arrow is the metric's length but at most half the bar: a bar 20 long with 16-pixel arrows
  // gets 10-pixel arrows and an empty track.
  const int arrow = std::min(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), along / 2);
  Track track{(vertical ? barRect.top : barRect.left) + arrow, std::max(0, along - 2 * arrow), 0, 0};
  const SCROLLINFO& info = *InfoOf(window, bar);
  const int range = info.nMax - info.nMin + 1;
  // The thumb takes the page's share of the track: a 200-long track for range 0..99 with page 25
  // gives 50. Without a page or a range, the thumb is one arrow long.
  track.thumb = info.nPage > 0 && range > 0 ? static_cast<int>(static_cast<long long>(track.length) * info.nPage / range)
                                             : arrow;
  track.thumb = std::clamp(track.thumb, std::min(kMinimumThumb, track.length), track.length);
  const int positions = MaximumPosition(info) - info.nMin;
  const int position = Tracking(window, bar) ? info.nTrackPos : info.nPos;
  if (positions > 0)
    track.offset = static_cast<int>(static_cast<long long>(track.length - track.thumb) * (position - info.nMin) / positions);
  return track;
}

void Send(HWND window, int bar, WORD code, int position = 0) {
  // The position travels in the high word of wParam, so only its low 16 bits reach the window.
  SendMessage(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)), 0);
}

// Whether the pointer still holds what was pressed: the arrow, or the track on the
// pressed side of the thumb (paging stops once the thumb reaches the pointer).
bool PointerOnPressedPart(const Follow& follow) {
  RECT windowRect;
  GetWindowRect(follow.window, &windowRect);
  const POINT screen = qv::detail::CursorPosition();
  // The cursor is converted into window-rectangle coordinates, the frame ScrollBarPartsOf uses.
  const POINT at{screen.x - windowRect.left, screen.y - windowRect.top};
  const qv::ScrollBarParts parts = qv::ScrollBarPartsOf(follow.window, follow.bar);
  const bool vertical = follow.bar == SB_VERT;
  const int along = vertical ? at.y : at.x;
  switch (follow.code) {
    case SB_LINEUP: return PtInRect(&parts.lessArrow, at);
    case SB_LINEDOWN: return PtInRect(&parts.moreArrow, at);
    // Paging continues only while the pointer is on the bar, before the thumb and off the arrow.
    // Once the thumb moves under the pointer, sends stop, though the timer keeps firing until the
    // release.
    case SB_PAGEUP: return PtInRect(&parts.bar, at) && along < (vertical ? parts.thumb.top : parts.thumb.left) &&
                           !PtInRect(&parts.lessArrow, at);
    case SB_PAGEDOWN: return PtInRect(&parts.bar, at) && along >= (vertical ? parts.thumb.bottom : parts.thumb.right) &&
                             !PtInRect(&parts.moreArrow, at);
    default: return false;
  }
}

void Repeat(HWND window, UINT, UINT_PTR, DWORD) {
  // Taking a copy keeps the bar and code read here even if the window's handler, run by Send,
  // changes the followed state.
  const Follow follow = Following();
  // The timer stops itself once the press is released, belongs to another window, or has become a
  // thumb drag.
  if (follow.window != window || follow.code == SB_THUMBTRACK || follow.code == SB_ENDSCROLL) {
    KillTimer(window, kRepeatTimer);
    return;
  }
  // Re-arming under the same id replaces the first 400 ms delay with 100 ms repeats.
  SetTimer(window, kRepeatTimer, kRepeatMs, Repeat);
  if (PointerOnPressedPart(follow)) Send(window, follow.bar, follow.code);
}

}  // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* given, BOOL redraw) {
  SCROLLINFO* info = InfoOf(window, bar);
  if (!info || !given) return 0;
  if (given->fMask & SIF_RANGE) {
    info->nMin = given->nMin;
    // A maximum below the minimum is raised to it, so the range always holds at least one
    // position.
    info->nMax = std::max(given->nMin, given->nMax);
  }
  if (given->fMask & SIF_PAGE) info->nPage = given->nPage;
  if (given->fMask & SIF_POS) info->nPos = given->nPos;
  // The position is clamped on every call, including range-only or page-only changes: range
  // 0..100, page 10 and position 95 become 91.
  info->nPos = std::clamp(info->nPos, info->nMin, MaximumPosition(*info));
  Redraw(window, redraw);
  return info->nPos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* wanted) {
  const SCROLLINFO* info = InfoOf(window, bar);
  if (!info || !wanted) return FALSE;
  if (wanted->fMask & SIF_RANGE) {
    wanted->nMin = info->nMin;
    wanted->nMax = info->nMax;
  }
  if (wanted->fMask & SIF_PAGE) wanted->nPage = info->nPage;
  if (wanted->fMask & SIF_POS) wanted->nPos = info->nPos;
  // Outside a thumb drag, the track position reads as the current position.
  if (wanted->fMask & SIF_TRACKPOS) wanted->nTrackPos = Tracking(window, bar) ? info->nTrackPos : info->nPos;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  const SCROLLINFO* info = InfoOf(window, bar);
  if (!info) return 0;
  const int previous = info->nPos;
  SCROLLINFO change;
  change.fMask = SIF_POS;
  change.nPos = position;
  SetScrollInfo(window, bar, &change, redraw);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  const SCROLLINFO* info = InfoOf(window, bar);
  return info ? info->nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  SCROLLINFO change;
  change.fMask = SIF_RANGE;
  change.nMin = minimum;
  change.nMax = maximum;
  // InfoOf is checked first, so a bad window or bar answers FALSE. Otherwise the comma expression
  // runs SetScrollInfo and answers TRUE.
  return InfoOf(window, bar) && (SetScrollInfo(window, bar, &change, redraw), true);
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (!IsWindow(window)) return FALSE;
  DWORD bits = bar == SB_BOTH ? WS_VSCROLL | WS_HSCROLL : StyleBit(bar);
  const auto style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
  const DWORD changed = show ? style | bits : style & ~bits;
  // When the bits already match, nothing is changed and TRUE is still answered.
  if (changed == style) return TRUE;
  SetWindowLongPtr(window, GWL_STYLE, static_cast<LONG_PTR>(changed));
  // The frame is recalculated for the new style while position, size and z-order stay as they are.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

namespace qv {

std::optional<int> ScrolledPosition(HWND window, int bar, WORD code, int position, int line) {
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  // For a bad window or bar, GetScrollInfo fails and leaves the zero defaults, so every handled
  // code then answers 0.
  GetScrollInfo(window, bar, &info);
  const int page = std::max(1, static_cast<int>(info.nPage));
  switch (code) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_TOP: position = info.nMin; break;
    // SB_BOTTOM asks for nMax, which the clamp below brings back to the last full page.
    case SB_BOTTOM: position = info.nMax; break;
    case SB_THUMBTRACK:
    // This reads nTrackPos as GetScrollInfo gave it, which is nPos unless the thumb is being
    // dragged.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    default: return std::nullopt;
  }
  // Range 0..100 with page 10: position 95 and SB_LINEDOWN give 96, which clamps to 91.
  return std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - page + 1));
}

ScrollBarParts ScrollBarPartsOf(HWND window, int bar) {
  ScrollBarParts parts{};
  // A window without the bar's style bit gets all-empty parts, so no press can hit that bar.
  if (!IsWindow(window) || !(GetWindowLongPtr(window, GWL_STYLE) & StyleBit(bar))) return parts;
  RECT windowRect, client;
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // The client rectangle is moved into window-rectangle coordinates by the offset of its screen
  // origin from the window's top-left corner.
  OffsetRect(&client, origin.x - windowRect.left, origin.y - windowRect.top);
  const bool vertical = bar == SB_VERT;
  if (vertical) {
    // The vertical bar sits just right of the client area and the horizontal bar just below it,
    // each one metric thick.
    parts.bar = {client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
  } else {
    parts.bar = {client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  }
  const Track track = TrackOf(window, bar, parts.bar);
  const int thumbStart = track.start + track.offset;
  if (vertical) {
    // The arrows fill the ends outside the track, and the thumb sits at its offset from the
    // track's start.
    parts.lessArrow = {parts.bar.left, parts.bar.top, parts.bar.right, track.start};
    parts.moreArrow = {parts.bar.left, track.start + track.length, parts.bar.right, parts.bar.bottom};
    parts.thumb = {parts.bar.left, thumbStart, parts.bar.right, thumbStart + track.thumb};
  } else {
    parts.lessArrow = {parts.bar.left, parts.bar.top, track.start, parts.bar.bottom};
    parts.moreArrow = {track.start + track.length, parts.bar.top, parts.bar.right, parts.bar.bottom};
    parts.thumb = {thumbStart, parts.bar.top, thumbStart + track.thumb, parts.bar.bottom};
  }
  return parts;
}

}  // namespace qv

namespace qv::detail {

bool PressScrollBar(HWND window, POINT screen) {
  RECT windowRect;
  GetWindowRect(window, &windowRect);
  const POINT at{screen.x - windowRect.left, screen.y - windowRect.top};
  // Vertical is tried first, and only the first bar holding the point takes the press.
  for (const int bar : {SB_VERT, SB_HORZ}) {
    const ScrollBarParts parts = ScrollBarPartsOf(window, bar);
    if (!PtInRect(&parts.bar, at)) continue;
    Follow follow{window, bar, SB_ENDSCROLL, 0};
    const bool vertical = bar == SB_VERT;
    const int along = vertical ? at.y : at.x;
    if (PtInRect(&parts.lessArrow, at)) {
      follow.code = SB_LINEUP;
    } else if (PtInRect(&parts.moreArrow, at)) {
      follow.code = SB_LINEDOWN;
    } else if (PtInRect(&parts.thumb, at)) {
      follow.code = SB_THUMBTRACK;
      // grab keeps the pointer's distance into the thumb, so dragging moves the thumb by the
      // pointer's motion instead of snapping its start to the pointer.
      follow.grab = along - (vertical ? parts.thumb.top : parts.thumb.left);
      SCROLLINFO* info = InfoOf(window, bar);
      // Tracking starts from the current position.
      info->nTrackPos = info->nPos;
    } else {
      follow.code = along < (vertical ? parts.thumb.top : parts.thumb.left) ? SB_PAGEUP : SB_PAGEDOWN;
    }
    Following() = follow;
    // A thumb press sends nothing until the pointer moves. Any other press sends its code at once
    // and repeats after kFirstRepeatMs.
    if (follow.code != SB_THUMBTRACK) {
      SetTimer(window, kRepeatTimer, kFirstRepeatMs, Repeat);
      Send(window, bar, follow.code);
    }
    return true;
  }
  return false;
}

bool FollowScrollBar(UINT message, POINT screen) {
  Follow& follow = Following();
  if (!follow.window) return false;
  // If the followed window was destroyed mid-press, the follow ends quietly, with no messages.
  if (!IsWindow(follow.window)) {
    follow = {};
    return false;
  }
  const HWND window = follow.window;
  const int bar = follow.bar;
  if (message == WM_MOUSEMOVE) {
    // During an arrow or page press, moves are swallowed and the timer does the repeating.
    if (follow.code != SB_THUMBTRACK) return true;
    RECT windowRect;
    GetWindowRect(window, &windowRect);
    const int along = bar == SB_VERT ? screen.y - windowRect.top : screen.x - windowRect.left;
    const Track track = TrackOf(window, bar, ScrollBarPartsOf(window, bar).bar);
    SCROLLINFO* info = InfoOf(window, bar);
    const int positions = MaximumPosition(*info) - info->nMin;
    const int room = track.length - track.thumb;
    // With along 100, grab 10 and track start 16, the offset is 74, clamped into 0..room.
    const int offset = std::clamp(along - follow.grab - track.start, 0, std::max(0, room));
    // This rounds to the nearest position: room 150, 75 positions and offset 61 give (4575 + 75) /
    // 150 = 31.
    const int position = info->nMin + (room > 0 ? (offset * positions + room / 2) / room : 0);
    if (position != info->nTrackPos) {
      // Only the track position changes here; nPos stays until the window sets it.
      info->nTrackPos = position;
      InvalidateRect(window, nullptr, FALSE);
      Send(window, bar, SB_THUMBTRACK, position);
    }
    return true;
  }
  if (message == WM_LBUTTONUP) {
    // The thumb's last position is still the track position while the window hears of it.
    if (follow.code == SB_THUMBTRACK) Send(window, bar, SB_THUMBPOSITION, InfoOf(window, bar)->nTrackPos);
    // Clearing the follow first means a handler of SB_ENDSCROLL reads nPos as the track position,
    // and the timer callback, finding no follow, stops.
    follow = {};
    KillTimer(window, kRepeatTimer);
    if (IsWindow(window)) Send(window, bar, SB_ENDSCROLL);
  }
  // Every other message, such as a second button press, is taken while following and does nothing.
  return true;
}

}  // namespace qv::detail
