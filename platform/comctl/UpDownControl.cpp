/*
 * Runs the up-down control's window procedure: each window's UpDownState sits in a function-local
 * registry, and UpDownControl is a short-lived view that binds a window handle to that state while
 * one message is handled. A mouse press picks an arrow by halving the client area, captures the
 * mouse and starts a repeat timer. Every press, repeat or arrow key goes through Step, which first
 * reads the buddy's text, then asks the parent with UDN_DELTAPOS, clamps or wraps, writes the
 * buddy and reports SB_THUMBPOSITION. With UDS_ARROWKEYS the buddy's window procedure is replaced
 * by ArrowKeyBuddyProc, and a shared map from buddy to up-down and original procedure lets it
 * forward keys; SetBuddy on WM_DESTROY puts the original back.
 */
#include "platform/comctl/UpDownControl.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>

#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Focus.h"
#include "platform/win32/FrameControl.h"
#include "platform/win32/Input.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/Timer.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"

namespace {

// One timer id serves both the first delay and the repeats; WM_TIMER ignores any other id.
constexpr UINT_PTR kRepeatTimer = 1;
// A held press steps once at the press, again after 400 ms, then every 100 ms, because the first
// WM_TIMER re-arms the same id with kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

enum class Arrow { none, up, down };

// lower 100 and upper 0 give the reversed range a new control starts with, so the up arrow steps
// toward 0; position 0 already lies inside it.
struct UpDownState {
  int lower = 100;
  int upper = 0;
  int position = 0;
  HWND buddy = nullptr;
  // The arrow the mouse holds down; none tells Release there is nothing to end and tells WM_TIMER
  // to ignore a late tick.
  Arrow held = Arrow::none;
};

// One state per up-down window, kept for the process in a static built on first use.
qv::detail::ControlStates<UpDownState>& States() {
  static qv::detail::ControlStates<UpDownState> states;
  return states;
}

// Buddies whose arrow keys an up-down steps: buddy -> (up-down, the buddy's own procedure).
struct ArrowKeyBuddy {
  // The up-down whose Step the buddy's arrow keys call.
  HWND upDown;
  // The buddy's procedure before the swap; ArrowKeyBuddyProc passes it every message it does not
  // take, and SetBuddy restores it.
  WNDPROC original;
};
// Shared by all up-downs and keyed by buddy, so a buddy is subclassed by at most one up-down at a
// time.
std::map<HWND, ArrowKeyBuddy>& ArrowKeyBuddies() {
  static std::map<HWND, ArrowKeyBuddy> buddies;
  return buddies;
}

bool Horizontal(HWND window) { return (GetWindowLongPtr(window, GWL_STYLE) & UDS_HORZ) != 0; }

// Where each arrow lies: the upper (left) half steps up, except horizontally,
// where the right half does.
RECT ArrowRect(HWND window, Arrow arrow) {
  RECT rect;
  GetClientRect(window, &rect);
  if (Horizontal(window)) {
    const int middle = (rect.left + rect.right) / 2;
    if (arrow == Arrow::up) rect.left = middle; else rect.right = middle;
  } else {
    // Example: a client height of 30 gives middle 15, so up covers 0..15 and down 15..30; PtInRect
    // leaves out the bottom edge, so y 15 lies in down only.
    const int middle = (rect.top + rect.bottom) / 2;
    if (arrow == Arrow::up) rect.bottom = middle; else rect.top = middle;
  }
  return rect;
}

Arrow ArrowAt(HWND window, POINT point) {
  // Up is tried first; because the halves share only an edge that belongs to down, a point matches
  // at most one arrow.
  for (Arrow arrow : {Arrow::up, Arrow::down}) {
    const RECT rect = ArrowRect(window, arrow);
    if (PtInRect(&rect, point)) return arrow;
  }
  return Arrow::none;
}

LRESULT ArrowKeyBuddyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class UpDownControl {
 public:
  // s_ refers into the registry, so the object lives only for the message it handles.
  UpDownControl(HWND window, UpDownState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // One step of the arrow, as a press or an arrow key gives it.
  void Step(Arrow arrow);

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(window_, GWL_STYLE)); }
  // Low and High order the two bounds, so clamping works whichever way the range runs.
  int Low() const { return std::min(s_.lower, s_.upper); }
  int High() const { return std::max(s_.lower, s_.upper); }
  int Clamped(int position) const { return std::clamp(position, Low(), High()); }
  UINT ScrollMessage() const { return Horizontal(window_) ? WM_HSCROLL : WM_VSCROLL; }
  // wParam carries the code in its low word and the position cut to 16 bits in its high word; a
  // position outside that range arrives truncated.
  void TellParent(WORD code) {
    SendMessage(GetParent(window_), ScrollMessage(), MAKEWPARAM(code, static_cast<WORD>(s_.position)),
                reinterpret_cast<LPARAM>(window_));
  }
  void ReadBuddy();
  void WriteBuddy();
  HWND SetBuddy(HWND buddy);
  void Press(POINT point);
  void Release();
  void Paint();

  HWND window_;
  UpDownState& s_;
};

void UpDownControl::ReadBuddy() {
  if (!(Style() & UDS_SETBUDDYINT) || !s_.buddy) return;
  char text[32] = {};
  GetWindowText(s_.buddy, text, sizeof text);
  int value = 0;
  const char* end = text + std::char_traits<char>::length(text);
  // The whole text must parse: "42" gives 42, then clamped, while "42x", an empty text, a leading
  // space or a number too large for int leaves the position as it was.
  const auto [rest, error] = std::from_chars(text, end, value);
  if (error == std::errc{} && rest == end) s_.position = Clamped(value);
}

void UpDownControl::WriteBuddy() {
  if (!(Style() & UDS_SETBUDDYINT) || !s_.buddy) return;
  SetWindowText(s_.buddy, std::to_string(s_.position).c_str());
}

void UpDownControl::Step(Arrow arrow) {
  // The buddy is read first, so a value typed into it is what the step starts from.
  ReadBuddy();
  // Example: lower 100 and upper 0 give toward -1, so up from 50 offers delta -1 and the parent
  // sees iPos 50.
  const int toward = s_.upper >= s_.lower ? 1 : -1;
  const int delta = arrow == Arrow::up ? toward : -toward;
  NMUPDOWN note{{nullptr, 0, UDN_DELTAPOS}, s_.position, delta};
  // A non-zero answer keeps the position; the parent's handler may also have destroyed the
  // control, and then nothing more is done to it.
  if (qv::detail::NotifyParent(window_, note.hdr) != 0 || !IsWindow(window_)) return;
  // The parent may have changed iDelta. Example: range 0..10, position 9, delta 5 gives 14, which
  // clamps to 10, or with UDS_WRAP goes to the other end, 0, whatever the overshoot.
  int next = s_.position + note.iDelta;
  if (next < Low() || next > High()) {
    if (!(Style() & UDS_WRAP)) next = Clamped(next);
    else next = next < Low() ? High() : Low();
  }
  // A step that lands where it started writes nothing and tells the parent nothing, e.g. up at the
  // bound without UDS_WRAP.
  if (next == s_.position) return;
  s_.position = next;
  WriteBuddy();
  // Writing the buddy's text can reach a parent that destroys the control, hence the check before
  // the scroll message.
  if (IsWindow(window_)) TellParent(SB_THUMBPOSITION);
}

HWND UpDownControl::SetBuddy(HWND buddy) {
  const HWND previous = s_.buddy;
  // The old buddy gets its procedure back only if this up-down was the one that replaced it.
  if (previous) {
    auto found = ArrowKeyBuddies().find(previous);
    if (found != ArrowKeyBuddies().end() && found->second.upDown == window_) {
      SetWindowLongPtr(previous, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.original));
      ArrowKeyBuddies().erase(found);
    }
  }
  // A handle that is not a window counts as no buddy; WM_DESTROY passes nullptr this way to
  // detach.
  s_.buddy = IsWindow(buddy) ? buddy : nullptr;
  if (!s_.buddy) return previous;
  // A buddy already in the map is left alone, so its recorded original is never ArrowKeyBuddyProc
  // itself; setting the same buddy again works because it was just removed above.
  if ((Style() & UDS_ARROWKEYS) && !ArrowKeyBuddies().contains(s_.buddy)) {
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(s_.buddy, GWLP_WNDPROC));
    ArrowKeyBuddies()[s_.buddy] = {window_, original};
    SetWindowLongPtr(s_.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ArrowKeyBuddyProc));
  }
  if (Style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    RECT buddyRect, ownRect;
    GetWindowRect(s_.buddy, &buddyRect);
    GetWindowRect(window_, &ownRect);
    const HWND parent = GetParent(window_);
    // The buddy's screen rectangle becomes parent client coordinates for MoveWindow; ownRect is
    // used only for its width.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddyRect), 2);
    const int width = ownRect.right - ownRect.left;
    // Example: buddy at x 10..110 and control width 16 with UDS_ALIGNRIGHT put the control at
    // 94..110 and shrink the buddy to 10..94; both take the buddy's height.
    const int height = buddyRect.bottom - buddyRect.top;
    if (Style() & UDS_ALIGNRIGHT) {
      MoveWindow(window_, buddyRect.right - width, buddyRect.top, width, height, TRUE);
      MoveWindow(s_.buddy, buddyRect.left, buddyRect.top, buddyRect.right - buddyRect.left - width, height, TRUE);
    } else {
      MoveWindow(window_, buddyRect.left, buddyRect.top, width, height, TRUE);
      MoveWindow(s_.buddy, buddyRect.left + width, buddyRect.top, buddyRect.right - buddyRect.left - width, height,
                 TRUE);
    }
  }
  return previous;
}

void UpDownControl::Press(POINT point) {
  const Arrow arrow = ArrowAt(window_, point);
  // A press outside both halves or on a disabled control starts nothing, so no capture or timer is
  // left behind.
  if (arrow == Arrow::none || !IsWindowEnabled(window_)) return;
  s_.held = arrow;
  // Capture brings the button-up to the control even off the window, so Release runs and the timer
  // stops.
  SetCapture(window_);
  // The held arrow draws pushed, so it is repainted here and on release.
  InvalidateRect(window_, nullptr, TRUE);
  SetTimer(window_, kRepeatTimer, kFirstRepeatMs, nullptr);
  Step(arrow);
}

void UpDownControl::Release() {
  // Guards against ending twice: ReleaseCapture below sends WM_CAPTURECHANGED, which calls Release
  // again with held already none.
  if (s_.held == Arrow::none) return;
  s_.held = Arrow::none;
  KillTimer(window_, kRepeatTimer);
  InvalidateRect(window_, nullptr, TRUE);
  if (GetCapture() == window_) ReleaseCapture();
  TellParent(SB_ENDSCROLL);
}

void UpDownControl::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  const UINT inactive = IsWindowEnabled(window_) ? 0 : DFCS_INACTIVE;
  for (Arrow arrow : {Arrow::up, Arrow::down}) {
    RECT rect = ArrowRect(window_, arrow);
    // On a horizontal control the up arrow points right.
    const UINT part = Horizontal(window_) ? (arrow == Arrow::up ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                                          : (arrow == Arrow::up ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
    DrawFrameControl(dc, &rect, DFC_SCROLL, part | inactive | (s_.held == arrow ? DFCS_PUSHED : 0));
  }
  EndPaint(window_, &paint);
}

LRESULT UpDownControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // GW_HWNDPREV takes the sibling just above in z-order as the buddy.
      if (Style() & UDS_AUTOBUDDY) SetBuddy(GetWindow(window_, GW_HWNDPREV));
      return 0;
    case UDM_SETRANGE:
      // The low word is the upper bound and the high word the lower, each sign-extended:
      // MAKELONG(10, -5) gives upper 10 and lower -5.
      s_.upper = static_cast<short>(LOWORD(lParam));
      s_.lower = static_cast<short>(HIWORD(lParam));
      // The position moves into the new range, but the buddy's text is not rewritten.
      s_.position = Clamped(s_.position);
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(s_.upper), static_cast<WORD>(s_.lower));
    case UDM_SETRANGE32:
      s_.lower = qv::detail::SignedParam(wParam);
      s_.upper = qv::detail::SignedParam(static_cast<uintptr_t>(lParam));
      s_.position = Clamped(s_.position);
      return 0;
    case UDM_GETRANGE32:
      // A null pointer skips that bound.
      if (wParam) *reinterpret_cast<int*>(wParam) = s_.lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s_.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = s_.position;
      // UDM_SETPOS reads only the sign-extended low word; its answer is the previous position as
      // 16 bits, so -1 comes back as 65535.
      const int requested = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam))
                                                  : qv::detail::SignedParam(static_cast<uintptr_t>(lParam));
      s_.position = Clamped(requested);
      WriteBuddy();
      return message == UDM_SETPOS ? static_cast<WORD>(previous) : previous;
    }
    case UDM_GETPOS:
      // Reading the buddy first makes the answer the value typed there.
      ReadBuddy();
      return static_cast<WORD>(s_.position);
    case UDM_GETPOS32:
      ReadBuddy();
      return s_.position;
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s_.buddy);
    case WM_LBUTTONDOWN:
      Press({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP: Release(); return 0;
    case WM_CAPTURECHANGED:
      // Losing capture to another window ends the press as a button-up would; capture passing to
      // this window itself is ignored.
      if (reinterpret_cast<HWND>(lParam) != window_) Release();
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer || s_.held == Arrow::none) return 0;
      // Re-arming at kRepeatMs turns the 400 ms first delay into the 100 ms repeat.
      SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
      {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(window_, &cursor);
        // Steps happen only while the pointer is over the held arrow; moving off pauses the
        // repeats without ending the press.
        if (ArrowAt(window_, cursor) == s_.held) Step(s_.held);
      }
      return 0;
    case WM_KEYDOWN:
      // Only the up and down keys step, even with UDS_HORZ.
      if ((Style() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
        Step(wParam == VK_UP ? Arrow::up : Arrow::down);
        return 0;
      }
      return DefWindowProc(window_, message, wParam, lParam);
    // Detaching gives the buddy its procedure back before this window goes.
    case WM_DESTROY: SetBuddy(nullptr); return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT UpDownControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<UpDownControl>(window, message, wParam, lParam);
}

LRESULT ArrowKeyBuddyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = ArrowKeyBuddies().find(window);
  // A window with no entry, such as one past WM_NCDESTROY, falls to the default procedure.
  if (found == ArrowKeyBuddies().end()) return DefWindowProc(window, message, wParam, lParam);
  // The entry is copied because WM_NCDESTROY erases it below while the original procedure is still
  // needed.
  const ArrowKeyBuddy buddy = found->second;
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    // If the up-down has no state any more, the keys reach the buddy as usual.
    if (const auto state = States().Find(buddy.upDown)) {
      UpDownControl(buddy.upDown, *state).Step(wParam == VK_UP ? Arrow::up : Arrow::down);
      return 0;
    }
  }
  // A buddy destroyed first drops its entry, so the map keeps no dead handle.
  if (message == WM_NCDESTROY) ArrowKeyBuddies().erase(window);
  return CallWindowProc(buddy.original, window, message, wParam, lParam);
}

}  // namespace

namespace qv {

void RegisterUpDownControl() {
  WNDCLASSEX info;
  info.lpfnWndProc = UpDownControlProc;
  info.lpszClassName = UPDOWN_CLASS;
  RegisterClassEx(&info);
}

}  // namespace qv
