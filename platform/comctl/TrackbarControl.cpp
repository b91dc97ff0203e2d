/*
 * Implements a trackbar: TrackbarState holds the range, position, step sizes, tics, buddy windows
 * and any drag in progress, and TrackbarControl turns messages into changes to it. Geometry is
 * worked out along and across the channel, and Turned makes client rectangles from it, so one set
 * of formulas serves horizontal and vertical bars. User actions (keys, page clicks with an
 * auto-repeat timer, thumb dragging) go through MoveBy, which clamps the position and sends
 * WM_HSCROLL or WM_VSCROLL to the parent; TBM_ setters change values without notifying. A drag
 * starts in Press, which takes capture, and ends in Release, on button up or on loss of capture.
 */
#include "platform/comctl/TrackbarControl.h"

#include <algorithm>
#include <vector>

#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Focus.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Timer.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"

namespace {

constexpr int kMargin = 8;  // from each end of the channel to the thumb's middle at that end
// The thumb reaches kThumbHalf pixels before its middle and kThumbHalf + 1 after it, 11 pixels in
// all.
constexpr int kThumbHalf = 5;
constexpr int kTicLength = 3;
constexpr UINT_PTR kPageTimer = 1;
// Holding the button beside the thumb pages once at once, again after 400 ms, and then every 100
// ms.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

enum class Drag { none, thumb, page };

struct TrackbarState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  int ticFrequency = 1;
  int lineSize = 1;
  int pageSize = 0;  // 0: a fifth of the range
  std::vector<int> tics;
  HWND leftBuddy = nullptr;
  HWND rightBuddy = nullptr;
  Drag drag = Drag::none;
  // TB_PAGEUP or TB_PAGEDOWN, fixed for the whole drag by the side of the thumb first pressed.
  WORD pageCode = 0;
};

qv::detail::ControlStates<TrackbarState>& States() {
  static qv::detail::ControlStates<TrackbarState> states;
  return states;
}

class TrackbarControl {
 public:
  TrackbarControl(HWND window, TrackbarState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(window_, GWL_STYLE)); }
  bool Vertical() const { return (Style() & TBS_VERT) != 0; }
  bool HasTics() const { return !(Style() & TBS_NOTICKS); }
  // When the range is inverted, the upper bound is raised to the minimum, since std::clamp needs
  // its low bound not above its high one; with minimum 10 and maximum 5 every position becomes 10.
  int Clamped(int position) const { return std::clamp(position, s_.minimum, std::max(s_.minimum, s_.maximum)); }
  // E.g. a range of 0..100 gives 20 and 0..3 gives 1; only a positive stored size overrides the
  // default.
  int PageSize() const { return s_.pageSize > 0 ? s_.pageSize : std::max(1, (s_.maximum - s_.minimum) / 5); }

  // Geometry, worked out along the channel and across it, then turned for a vertical trackbar.
  int Along() const;
  int Across() const;
  RECT Turned(int along0, int across0, int along1, int across1) const;
  int PointAlong(POINT point) const { return Vertical() ? point.y : point.x; }
  int OffsetOf(int position) const;
  int PositionAt(int along) const;
  RECT ThumbRect() const;
  RECT ChannelRect() const;
  RECT TicRect(int position) const;
  std::vector<int> TicPositions() const;

  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  void Notify(WORD code, int position = 0) {
    SendMessage(GetParent(window_), Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
                reinterpret_cast<LPARAM>(window_));
  }
  // Moves the thumb as the user does and tells the parent; answers whether it moved.
  bool MoveBy(int position, WORD code);
  void SetRange(int minimum, int maximum, bool redraw);
  HWND SetBuddy(bool leftOrTop, HWND buddy);
  void PlaceBuddies();
  bool Key(WPARAM key);
  void Press(POINT point);
  void PageTowardPointer();
  void Release();
  void Paint();

  HWND window_;
  TrackbarState& s_;
};

int TrackbarControl::Along() const {
  RECT client;
  GetClientRect(window_, &client);
  return Vertical() ? client.bottom : client.right;
}

int TrackbarControl::Across() const {
  RECT client;
  GetClientRect(window_, &client);
  return Vertical() ? client.right : client.bottom;
}

RECT TrackbarControl::Turned(int along0, int across0, int along1, int across1) const {
  return Vertical() ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}

// kMargin pixels are left at both ends. E.g. a 116-pixel client with range 0..100 gives a span of
// 100, so position 50 lands at 8 + 50 = 58. An empty or inverted range puts every position at
// kMargin, and the product is formed in long long so that wide ranges do not overflow.
int TrackbarControl::OffsetOf(int position) const {
  const int span = std::max(0, Along() - 2 * kMargin);
  const int range = s_.maximum - s_.minimum;
  if (range <= 0) return kMargin;
  return kMargin + static_cast<int>(static_cast<long long>(position - s_.minimum) * span / range);
}

// This is the inverse of OffsetOf, rounding to the nearest position: with span 100 and range
// 0..10, pixel 60 gives offset 52 and (520 + 50) / 100 = 5. Pixels outside the channel clamp to
// its ends.
int TrackbarControl::PositionAt(int along) const {
  const int span = Along() - 2 * kMargin;
  if (span <= 0) return s_.minimum;
  const long long range = s_.maximum - s_.minimum;
  const long long offset = std::clamp(along - kMargin, 0, span);
  return Clamped(s_.minimum + static_cast<int>((offset * range + span / 2) / span));
}

RECT TrackbarControl::ThumbRect() const {
  const int middle = OffsetOf(s_.position);
  // Across the bar, the thumb starts 4 pixels in and leaves room at the far side for the tics (2 *
  // kTicLength + 2) or a 4-pixel margin, ending no nearer than 5; e.g. a 30-pixel bar with tics
  // gives 4..22.
  const int far = Across() - (HasTics() ? 2 * kTicLength + 2 : 4);
  return Turned(middle - kThumbHalf, 4, middle + kThumbHalf + 1, std::max(5, far));
}

RECT TrackbarControl::ChannelRect() const {
  const RECT thumb = ThumbRect();
  // The channel is a 4-pixel band centred across the thumb, reaching 2 pixels beyond each end
  // position of the thumb's middle; for a vertical bar the across axis is x.
  const int middle = Vertical() ? (thumb.left + thumb.right) / 2 : (thumb.top + thumb.bottom) / 2;
  return Turned(kMargin - 2, middle - 2, Along() - kMargin + 2, middle + 2);
}

RECT TrackbarControl::TicRect(int position) const {
  const int at = OffsetOf(position);
  // Each tic is a 1-pixel line kTicLength long, ending 1 pixel from the far edge.
  return Turned(at, Across() - kTicLength - 1, at + 1, Across() - 1);
}

std::vector<int> TrackbarControl::TicPositions() const {
  // Both ends of the range always get a tic. TBS_AUTOTICKS adds one every ticFrequency (at least
  // 1) strictly between them; otherwise the tics added with TBM_SETTIC follow.
  std::vector<int> positions{s_.minimum, s_.maximum};
  if (Style() & TBS_AUTOTICKS) {
    const int step = std::max(1, s_.ticFrequency);
    for (int at = s_.minimum + step; at < s_.maximum; at += step) positions.push_back(at);
  } else {
    positions.insert(positions.end(), s_.tics.begin(), s_.tics.end());
  }
  return positions;
}

bool TrackbarControl::MoveBy(int position, WORD code) {
  const int next = Clamped(position);
  const bool moved = next != s_.position;
  s_.position = next;
  if (moved) Redraw();
  // The parent is told even when the clamped position did not change, e.g. Home at the minimum
  // still sends TB_TOP. Only the thumb codes carry the position, as its low 16 bits.
  Notify(code, code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? next : 0);
  return moved;
}

void TrackbarControl::SetRange(int minimum, int maximum, bool redraw) {
  s_.minimum = minimum;
  s_.maximum = maximum;
  // Narrowing the range pulls the position into it without notifying.
  s_.position = Clamped(s_.position);
  if (redraw) Redraw();
}

HWND TrackbarControl::SetBuddy(bool leftOrTop, HWND buddy) {
  HWND& slot = leftOrTop ? s_.leftBuddy : s_.rightBuddy;
  const HWND previous = slot;
  // Anything that is not a window clears the slot; the previous buddy is returned and left where
  // it is.
  slot = IsWindow(buddy) ? buddy : nullptr;
  PlaceBuddies();
  return previous;
}

void TrackbarControl::PlaceBuddies() {
  RECT own;
  GetWindowRect(window_, &own);
  const HWND parent = GetParent(window_);
  // The trackbar's screen rectangle is mapped into the parent's client coordinates, the ones
  // SetWindowPos takes for a child buddy.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
  for (const bool leftOrTop : {true, false}) {
    const HWND buddy = leftOrTop ? s_.leftBuddy : s_.rightBuddy;
    if (!buddy || !IsWindow(buddy)) continue;
    RECT rect;
    GetWindowRect(buddy, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int x, y;
    // The buddies sit just outside the bar's ends and are centred across it; e.g. a horizontal bar
    // at {100, 50, 300, 80} puts a 40 by 20 left buddy at (60, 55).
    if (Vertical()) {
      x = (own.left + own.right - width) / 2;
      y = leftOrTop ? own.top - height : own.bottom;
    } else {
      x = leftOrTop ? own.left - width : own.right;
      y = (own.top + own.bottom - height) / 2;
    }
    SetWindowPos(buddy, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool TrackbarControl::Key(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    // Left and Up lower the position and Right and Down raise it, whatever the orientation.
    case VK_UP: MoveBy(s_.position - s_.lineSize, TB_LINEUP); return true;
    case VK_RIGHT:
    case VK_DOWN: MoveBy(s_.position + s_.lineSize, TB_LINEDOWN); return true;
    case VK_PRIOR: MoveBy(s_.position - PageSize(), TB_PAGEUP); return true;
    case VK_NEXT: MoveBy(s_.position + PageSize(), TB_PAGEDOWN); return true;
    case VK_HOME: MoveBy(s_.minimum, TB_TOP); return true;
    case VK_END: MoveBy(s_.maximum, TB_BOTTOM); return true;
    default: return false;
  }
}

// Focus is taken first, and IsWindow is checked after it because focus handlers may destroy the
// window. A press during a drag is ignored.
void TrackbarControl::Press(POINT point) {
  if (GetFocus() != window_) SetFocus(window_);
  if (!IsWindow(window_) || s_.drag != Drag::none) return;
  const RECT thumb = ThumbRect();
  // Capture keeps mouse moves and the button release coming while the pointer is outside the
  // control.
  SetCapture(window_);
  if (PtInRect(&thumb, point)) {
    s_.drag = Drag::thumb;
    return;
  }
  const int thumbStart = Vertical() ? thumb.top : thumb.left;
  s_.drag = Drag::page;
  // A press before the thumb's start lowers the position and any other press past the thumb raises
  // it. The first page happens now, and the timer repeats it.
  s_.pageCode = PointAlong(point) < thumbStart ? TB_PAGEUP : TB_PAGEDOWN;
  SetTimer(window_, kPageTimer, kFirstRepeatMs, nullptr);
  PageTowardPointer();
}

// One page toward the pointer while it still lies beyond the thumb on the side first pressed.
void TrackbarControl::PageTowardPointer() {
  POINT cursor;
  // The pointer is read live, so paging stops once the thumb reaches it and goes on again if the
  // pointer moves further out on the same side.
  GetCursorPos(&cursor);
  ScreenToClient(window_, &cursor);
  const RECT thumb = ThumbRect();
  const int along = PointAlong(cursor);
  if (s_.pageCode == TB_PAGEUP && along < (Vertical() ? thumb.top : thumb.left)) {
    MoveBy(s_.position - PageSize(), TB_PAGEUP);
  } else if (s_.pageCode == TB_PAGEDOWN && along >= (Vertical() ? thumb.bottom : thumb.right)) {
    MoveBy(s_.position + PageSize(), TB_PAGEDOWN);
  }
}

void TrackbarControl::Release() {
  // drag is cleared before anything else because ReleaseCapture sends WM_CAPTURECHANGED, which
  // calls Release again; that second call then returns at once instead of notifying twice.
  const Drag drag = s_.drag;
  if (drag == Drag::none) return;
  s_.drag = Drag::none;
  KillTimer(window_, kPageTimer);
  if (GetCapture() == window_) ReleaseCapture();
  // A thumb drag reports its final position with TB_THUMBPOSITION before TB_ENDTRACK; paging sends
  // only TB_ENDTRACK.
  if (drag == Drag::thumb) Notify(TB_THUMBPOSITION, s_.position);
  Notify(TB_ENDTRACK);
}

void TrackbarControl::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, qv::detail::ColoursFromParent(window_, dc, WM_CTLCOLORSTATIC));
  RECT channel = ChannelRect();
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
  if (HasTics()) {
    const HBRUSH ticBrush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    for (int at : TicPositions()) {
      const RECT tic = TicRect(at);
      FillRect(dc, &tic, ticBrush);
    }
    DeleteObject(ticBrush);
  }
  // The thumb is painted after the channel and the tics, so it covers them.
  RECT thumb = ThumbRect();
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  if (GetFocus() == window_) DrawFocusRect(dc, &client);
  EndPaint(window_, &paint);
}

LRESULT TrackbarControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_GETPOS: return s_.position;
    case TBM_GETRANGEMIN: return s_.minimum;
    case TBM_GETRANGEMAX: return s_.maximum;
    case TBM_SETPOS:
      // Sets the position without notifying; a non-zero wParam asks for a repaint.
      s_.position = Clamped(qv::detail::SignedParam(static_cast<uintptr_t>(lParam)));
      if (wParam) Redraw();
      return 0;
    case TBM_SETRANGE:
      // The range arrives as two signed 16-bit halves of lParam: a low half of -10 and a high half
      // of 10 give -10..10.
      SetRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), wParam != 0);
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(qv::detail::SignedParam(static_cast<uintptr_t>(lParam)), s_.maximum, wParam != 0);
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(s_.minimum, qv::detail::SignedParam(static_cast<uintptr_t>(lParam)), wParam != 0);
      return 0;
    case TBM_GETTIC: {
      const int index = qv::detail::SignedParam(wParam);
      // Indexes only the tics added with TBM_SETTIC, not the range ends or automatic tics; an
      // index out of range gives -1.
      return index >= 0 && index < static_cast<int>(s_.tics.size()) ? s_.tics[index] : -1;
    }
    case TBM_SETTIC: {
      const int at = qv::detail::SignedParam(static_cast<uintptr_t>(lParam));
      if (at < s_.minimum || at > s_.maximum) return FALSE;
      s_.tics.push_back(at);
      Redraw();
      return TRUE;
    }
    case TBM_CLEARTICS:
      s_.tics.clear();
      if (wParam) Redraw();
      return 0;
    case TBM_GETNUMTICS: return HasTics() ? static_cast<LRESULT>(TicPositions().size()) : 0;
    case TBM_SETTICFREQ:
      s_.ticFrequency = qv::detail::SignedParam(wParam);
      Redraw();
      return 0;
    case TBM_SETPAGESIZE: {
      // Returns the previous effective size, so an unset size reports a fifth of the range; any
      // value not above 0 restores that default.
      const int previous = PageSize();
      s_.pageSize = qv::detail::SignedParam(static_cast<uintptr_t>(lParam));
      return previous;
    }
    case TBM_GETPAGESIZE: return PageSize();
    case TBM_SETLINESIZE: {
      const int previous = s_.lineSize;
      s_.lineSize = qv::detail::SignedParam(static_cast<uintptr_t>(lParam));
      return previous;
    }
    case TBM_GETLINESIZE: return s_.lineSize;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = ThumbRect();
      return 0;
    case TBM_GETCHANNELRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = ChannelRect();
      return 0;
    case TBM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(wParam != 0, reinterpret_cast<HWND>(lParam)));
    case TBM_GETBUDDY: return reinterpret_cast<LRESULT>(wParam ? s_.leftBuddy : s_.rightBuddy);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (Key(wParam)) return 0;
      return DefWindowProc(window_, message, wParam, lParam);
    case WM_KEYUP:
      // Releasing any key that Key handles ends the movement with TB_ENDTRACK.
      if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN || wParam == VK_PRIOR ||
          wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END) {
        Notify(TB_ENDTRACK);
        return 0;
      }
      return DefWindowProc(window_, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      Press({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_MOUSEMOVE:
      if (s_.drag == Drag::thumb) {
        const int along = PointAlong({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        const int next = PositionAt(along);
        // TB_THUMBTRACK is sent only when the pointer reaches a different position value.
        if (next != s_.position) MoveBy(next, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP: Release(); return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window gaining capture; losing capture to another window ends the drag as
      // a button release would.
      if (reinterpret_cast<HWND>(lParam) != window_) Release();
      return 0;
    case WM_TIMER:
      if (wParam == kPageTimer && s_.drag == Drag::page) {
        // The first tick after kFirstRepeatMs resets the period to kRepeatMs.
        SetTimer(window_, kPageTimer, kRepeatMs, nullptr);
        PageTowardPointer();
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Redraw(); return 0;
    case WM_SIZE:
    // The buddies follow the trackbar whenever it moves or is resized.
    case WM_MOVE: PlaceBuddies(); return DefWindowProc(window_, message, wParam, lParam);
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT TrackbarControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<TrackbarControl>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

void RegisterTrackbarControl() {
  WNDCLASSEX info;
  info.lpfnWndProc = TrackbarControlProc;
  info.lpszClassName = TRACKBAR_CLASS;
  RegisterClassEx(&info);
}

}  // namespace qv
