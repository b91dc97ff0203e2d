/*
 * Keeps each window's rectangle, z-order slot and its visible, minimised and maximised state in
 * its WindowRecord, and turns changes to them into the messages Windows sends. SetWindowPos is the
 * path for moving, sizing, reordering, showing and hiding: it lets the window edit the request
 * through WM_WINDOWPOSCHANGING, writes the record, invalidates what the change uncovered, sends
 * WM_WINDOWPOSCHANGED and may activate the window. ShowWindow, MoveWindow, BringWindowToTop,
 * SetWindowPlacement and the minimise, maximise and restore helpers reach it through PlaceWindow,
 * ShowOrHide or direct calls. Rectangles are stored relative to the parent's client area, and
 * screen coordinates are built by walking up the parents. Because a sent message can destroy the
 * window, code that still needs the record after a send looks it up again.
 */
#include "platform/win32/WindowPosition.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Focus.h"
#include "platform/win32/Message.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::FindWindowRecord;
using qv::detail::WindowRecord;

namespace {

RECT InsetsOf(const WindowRecord& record) {
  // Only a top-level window gets a menu band, because for a child the menu field carries its id.
  const bool hasMenu = record.menu && !(record.style & WS_CHILD);
  return qv::NonClientInsets(record.style, record.exStyle, hasMenu, true);
}

// Screen position of the origin of a window's client area.
POINT ClientOrigin(const WindowRecord& record) {
  // The stored rectangle is relative to the parent's client area, so the parent's own client
  // origin is added recursively until a window without a parent is reached. After that the
  // window's left and top insets are added. For example, a child at (10,20) inside a parent whose
  // client origin is (108,131), with no insets of its own, gives (118,151).
  POINT origin{record.rect.left, record.rect.top};
  if (const WindowRecord* parent = FindWindowRecord(record.parent)) {
    const POINT parentOrigin = ClientOrigin(*parent);
    origin.x += parentOrigin.x;
    origin.y += parentOrigin.y;
  }
  const RECT insets = InsetsOf(record);
  return {origin.x + insets.left, origin.y + insets.top};
}

POINT ClientOriginOf(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  // A handle with no record gives (0,0), which leaves mapped points unchanged.
  return record ? ClientOrigin(*record) : POINT{};
}

SIZE ClientSize(const WindowRecord& record) {
  // A minimised window reports a 0x0 client area. Otherwise each side is clamped at zero, so a
  // 100-wide window with 120 of insets reports a width of 0, not -20.
  if (record.style & WS_MINIMIZE) return {};
  const RECT insets = InsetsOf(record);
  return {std::max<LONG>(0, record.rect.right - record.rect.left - insets.left - insets.right),
          std::max<LONG>(0, record.rect.bottom - record.rect.top - insets.top - insets.bottom)};
}

bool IsTopLevel(const WindowRecord& record) { return !(record.style & WS_CHILD); }

void PlaceInZOrder(const WindowRecord& record, HWND insertAfter) {
  // The front of the sibling list is the top of the z-order, since HWND_BOTTOM appends to the
  // back. The window must be in its sibling list before this runs. Its old index is saved so that
  // an insertAfter that is not a sibling puts it back where it was: moving B in [A,B,C] after an
  // unknown X gives [A,B,C] again.
  std::vector<HWND>& siblings = qv::detail::SiblingsOf(record);
  const auto at = std::find(siblings.begin(), siblings.end(), record.handle);
  const size_t oldIndex = static_cast<size_t>(at - siblings.begin());
  siblings.erase(at);
  if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(record.handle);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    // The top of its band: a window that does not stay on top goes below those that do.
    auto top = siblings.begin();
    // HWND_TOPMOST, or a window that already stays on top, goes to the very front. Any other
    // window stops at the first sibling that does not stay on top or has no record. For example, a
    // normal N2 moved to HWND_TOP in [T1,T2,N1] gives [T1,T2,N2,N1].
    if (insertAfter != HWND_TOPMOST && !qv::detail::StaysOnTop(record))
      top = std::find_if(siblings.begin(), siblings.end(), [](HWND sibling) {
        const WindowRecord* other = qv::detail::FindWindowRecord(sibling);
        return !other || !qv::detail::StaysOnTop(*other);
      });
    siblings.insert(top, record.handle);
  } else {
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    if (after == siblings.end())
      siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(oldIndex), record.handle);
    else
      siblings.insert(after + 1, record.handle);
  }
}

MINMAXINFO MinMaxInfo(HWND window) {
  // The defaults come from the work area and the system metrics. WM_GETMINMAXINFO lets the window
  // overwrite them in place, and its answer is ignored. Because the send can destroy the window,
  // callers look up its record again afterwards.
  const RECT work = qv::CurrentMetrics().WorkArea();
  MINMAXINFO info;
  info.ptMaxSize = {work.right - work.left, work.bottom - work.top};
  info.ptMaxPosition = {work.left, work.top};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

// Rectangle of the window in its parent's client area (the screen for top-level windows).
BOOL PlaceWindow(HWND window, const RECT& rect) {
  // Keeps the z-order and activation unchanged, but still sends WM_WINDOWPOSCHANGING and, if
  // anything changed, WM_WINDOWPOSCHANGED.
  return SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_NOZORDER | SWP_NOACTIVATE);
}

// What a window owns goes with it, as on Windows: minimised, it hides each visible
// top-level window it owns (and what those own) through WM_SHOWWINDOW with
// SW_PARENTCLOSING; restored, it shows again those so hidden (SW_PARENTOPENING).
// DefWindowProc hides and shows them, so a task bar lists the owner alone and a dialog
// open over it comes back with it.
void ShowOwnedWindows(HWND owner, bool show) {
  const std::vector<HWND> tops = qv::detail::TopLevelWindows();  // the handlers may reorder it
  for (HWND top : tops) {
    const WindowRecord* record = FindWindowRecord(top);
    if (!record || record->owner != owner) continue;
    // When showing, only windows marked hiddenWithOwner are sent SW_PARENTOPENING, so a window its
    // program hid on its own stays hidden. When hiding, only windows that are currently visible
    // are sent SW_PARENTCLOSING.
    if (show ? record->hiddenWithOwner : (record->style & WS_VISIBLE) != 0)
      SendMessage(top, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
    // The recursion runs for every owned window, whether or not it was sent a message, so windows
    // owned by a window that was already hidden are still reached.
    ShowOwnedWindows(top, show);
  }
}

void Minimise(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || (record->style & WS_MINIMIZE)) return;
  // Owned windows are dealt with before the style changes. The record is looked up again because
  // their handlers may have destroyed this window.
  qv::detail::OwnedWindowsGoingAway(window);
  ShowOwnedWindows(window, false);
  record = FindWindowRecord(window);
  if (!record) return;
  // The rectangle is left untouched, which is why Restore can find it still equal to normalRect.
  // The WM_SIZE lParam of 0 matches the 0x0 that ClientSize reports for a minimised window.
  record->style = (record->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
  SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Maximise(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || (record->style & WS_MAXIMIZE)) return;
  const MINMAXINFO info = MinMaxInfo(window);
  record = FindWindowRecord(window);
  if (!record) return;
  const bool wasMinimised = record->style & WS_MINIMIZE;
  // WS_MAXIMIZE is set before PlaceWindow runs so that SetWindowPos skips updating normalRect and
  // keeps the pre-maximise rectangle for Restore. With a work area of (0,0,1920,1040) the window
  // is placed at (0,0,1920,1040), unless WM_GETMINMAXINFO changed it.
  record->style = (record->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  PlaceWindow(window, {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                       info.ptMaxPosition.y + info.ptMaxSize.y});
  if (wasMinimised) ShowOwnedWindows(window, true);
}

void Restore(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !(record->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  const bool wasMinimised = record->style & WS_MINIMIZE;
  // The flags are cleared before PlaceWindow runs so that SetWindowPos records the rectangle as
  // the new normalRect.
  record->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  const RECT normal = record->normalRect;
  // After a minimise the rectangle is unchanged, so SetWindowPos would see no move or size and
  // send nothing. In that case WM_SIZE with SIZE_RESTORED is sent directly so the window still
  // learns it was restored.
  if (normal == record->rect) {
    const SIZE size = ClientSize(*record);
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
  } else {
    PlaceWindow(window, normal);
  }
  if (wasMinimised) ShowOwnedWindows(window, true);
}

}  // namespace

namespace qv::detail {

void SendMove(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  const RECT insets = InsetsOf(*record);
  // The position is the client-area top-left in the parent's client coordinates. Each coordinate
  // is cut to a WORD, so -5 travels as 0xFFFB and reads back as -5 only when taken as a signed
  // short.
  SendMessage(window, WM_MOVE, 0,
              MAKELPARAM(static_cast<WORD>(record->rect.left + insets.left),
                         static_cast<WORD>(record->rect.top + insets.top)));
}

void SendSize(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  const SIZE size = ClientSize(*record);
  // The size kind follows the style bits, with the minimised bit checked first.
  const WPARAM type = (record->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                      : (record->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                      : SIZE_RESTORED;
  SendMessage(window, WM_SIZE, type, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

}  // namespace qv::detail

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  if (window == GetDesktopWindow()) {
    *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
  }
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  *rect = record->rect;
  if (const WindowRecord* parent = FindWindowRecord(record->parent)) {
    const POINT origin = ClientOrigin(*parent);
    OffsetRect(rect, origin.x, origin.y);
  }
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  if (window == GetDesktopWindow()) return GetWindowRect(window, rect);
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  const SIZE size = ClientSize(*record);
  *rect = {0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  // Fails on a null point or on a handle other than the desktop that has no record.
  if (!point || (window != GetDesktopWindow() && !FindWindowRecord(window))) return FALSE;
  const POINT origin = ClientOriginOf(window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (!point || (window != GetDesktopWindow() && !FindWindowRecord(window))) return FALSE;
  const POINT origin = ClientOriginOf(window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  const POINT fromOrigin = ClientOriginOf(from);
  const POINT toOrigin = ClientOriginOf(to);
  const LONG dx = fromOrigin.x - toOrigin.x;
  const LONG dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The answer packs dx into the low word and dy into the high word. For example, mapping from a
  // client origin of (150,200) to one of (100,80) gives dx 50 and dy 120, so a point (10,10)
  // becomes (60,130). The offset is still returned when points is null or count is 0.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

// What a change of place or visibility leaves to be painted: a window coming into view
// shows all of it, its children included; one that moved shows anew where it is now;
// a child that hid or moved away shows its parent again where it was.
void Expose(const WindowRecord& record, const RECT& old, bool moved, bool sized, bool showing, bool hiding) {
  const HWND window = record.handle;
  const bool child = (record.style & WS_CHILD) != 0;
  // Only a child's old place needs repainting, because it lies in the parent's client area. When
  // hiding, the window was visible, because SetWindowPos sets hiding only for a visible window. In
  // every other case the current WS_VISIBLE bit is used.
  const bool wasVisible = child && (hiding || (!showing && (record.style & WS_VISIBLE)));
  // old is in the parent's client coordinates, which is what InvalidateRect on the parent expects.
  if (wasVisible && (hiding || moved || sized)) InvalidateRect(record.parent, &old, TRUE);
  // A top-level window that only moved is not repainted, and one that was only resized has its own
  // area invalidated.
  if (showing || (child && moved && !hiding))
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  else if (sized)
    InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (!FindWindowRecord(window)) return FALSE;
  WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
  // The window may change any field of position, including the flags and hwndInsertAfter, and the
  // code below reads them back from there.
  if (!(flags & SWP_NOSENDCHANGING))
    SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  flags = position.flags;

  const RECT old = record->rect;
  RECT next = old;
  // Moving shifts the whole rectangle, so its size is kept unless SWP_NOSIZE is clear.
  if (!(flags & SWP_NOMOVE)) OffsetRect(&next, position.x - old.left, position.y - old.top);
  if (!(flags & SWP_NOSIZE)) {
    // A negative size is clamped to zero: a cx of -10 gives a width of 0.
    next.right = next.left + std::max(0, position.cx);
    next.bottom = next.top + std::max(0, position.cy);
  }
  const bool moved = next.left != old.left || next.top != old.top;
  const bool sized = next.right - next.left != old.right - old.left || next.bottom - next.top != old.bottom - old.top;
  record->rect = next;
  // normalRect follows the rectangle only while the window is neither minimised nor maximised, so
  // Restore can return to the last normal rectangle.
  if (!(record->style & (WS_MINIMIZE | WS_MAXIMIZE))) record->normalRect = next;
  if (!(flags & SWP_NOZORDER)) PlaceInZOrder(*record, position.hwndInsertAfter);
  // Showing and hiding count only when they change the window's state, so SWP_SHOWWINDOW on a
  // window that is already visible is not treated as showing.
  const bool showing = (flags & SWP_SHOWWINDOW) && !(record->style & WS_VISIBLE);
  const bool hiding = (flags & SWP_HIDEWINDOW) && (record->style & WS_VISIBLE);
  if (showing) record->style |= WS_VISIBLE;
  // A hidden top-level window gives up activation and focus before it hears of its change,
  // a child the focus after it, as Windows does. A window hidden on its way to
  // destruction keeps the capture until WM_DESTROY.
  const bool destroying = record->destroying;
  const bool childHiding = hiding && (record->style & WS_CHILD);
  if (hiding) {
    record->style &= ~WS_VISIBLE;
    if (!childHiding) qv::detail::WindowGoingAway(window, destroying);
  }
  if (!(flags & SWP_NOREDRAW)) Expose(*record, old, moved, sized, showing, hiding);

  record = FindWindowRecord(window);
  // If a handler destroyed the window part-way through, the call still answers TRUE.
  if (!record) return TRUE;
  // The reported flags add SWP_NOMOVE and SWP_NOSIZE when nothing actually changed, so a move to
  // the same place is reported as no move.
  position.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
  position.x = next.left;
  position.y = next.top;
  position.cx = next.right - next.left;
  position.cy = next.bottom - next.top;
  // WM_WINDOWPOSCHANGED is sent only when something changed or a z-order change was asked for.
  if (moved || sized || showing || hiding || !(flags & SWP_NOZORDER))
    SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if (childHiding && FindWindowRecord(window)) qv::detail::WindowGoingAway(window, destroying);
  record = FindWindowRecord(window);
  // Activation applies only to a visible top-level window when the caller did not pass
  // SWP_NOACTIVATE.
  if (record && !(flags & SWP_NOACTIVATE) && IsTopLevel(*record) && (record->style & WS_VISIBLE))
    qv::detail::ActivateWindow(window, WA_ACTIVE);
  return TRUE;
}

// Because SWP_NOACTIVATE is not passed, a visible top-level window is also activated.
BOOL BringWindowToTop(HWND window) { return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {

// WM_SHOWWINDOW, then the change through SetWindowPos with the flags Windows uses
// for a child; a child of a hidden parent only changes its style.
void ShowOrHide(HWND window, bool show) {
  SendMessage(window, WM_SHOWWINDOW, show, 0);
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  // A child of a hidden parent only changes its style, so it gets no WM_WINDOWPOSCHANGED.
  // Invalidating it means it paints once the parent is shown.
  if ((record->style & WS_CHILD) && !IsWindowVisible(record->parent)) {
    if (show) {
      record->style |= WS_VISIBLE;
      InvalidateRect(window, nullptr, TRUE);
    } else {
      record->style &= ~WS_VISIBLE;
      qv::detail::WindowGoingAway(window, record->destroying);
    }
    return;
  }
  // SWP_NOACTIVATE is always passed here, because ShowWindow decides activation after the show.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace

BOOL ShowWindow(HWND window, int command) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  // The answer is the previous visibility. Hiding a window that is already hidden answers FALSE.
  const bool wasVisible = record->style & WS_VISIBLE;
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    ShowOrHide(window, false);
    return TRUE;
  }
  // The state change runs before the window is shown. A minimised window stays visible. Commands
  // not listed here, such as SW_SHOW, only show the window.
  switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      Minimise(window);
      break;
    case SW_SHOWMAXIMIZED:
      Maximise(window);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      Restore(window);
      break;
    default:
      break;
  }
  if (!wasVisible) {
    if (!FindWindowRecord(window)) return FALSE;
    ShowOrHide(window, true);
  }
  record = FindWindowRecord(window);
  if (!record || !IsTopLevel(*record)) return wasVisible;
  // SW_MINIMIZE and SW_SHOWMINNOACTIVE give up activation if the window was active.
  // SW_SHOWMINIMIZED and the other commands activate it, except SW_SHOWNA and SW_SHOWNOACTIVATE.
  // Child windows skip activation entirely.
  if (command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE) {
    if (GetActiveWindow() == window) qv::detail::WindowGoingAway(window, false);
  } else if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
    qv::detail::ActivateWindow(window, WA_ACTIVE);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  // The window counts as visible only if it and every ancestor have WS_VISIBLE. For example, a
  // visible child of a hidden dialog answers FALSE.
  for (; record; record = FindWindowRecord(record->parent))
    if (!(record->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsIconic(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  return record && (record->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  return record && (record->style & WS_MAXIMIZE);
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record || !placement) return FALSE;
  placement->flags = 0;
  placement->showCmd = (record->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (record->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
  placement->ptMinPosition = {};
  placement->ptMaxPosition = {};
  // The normal rectangle is reported even while the window is minimised or maximised. The
  // minimised and maximised positions are always (0,0).
  placement->rcNormalPosition = record->normalRect;
  return TRUE;
}

namespace {

// A top-level window's rectangle shrunk to the work area and moved onto it, so a
// placement saved on a larger or other screen never puts the window out of reach.
RECT KeptOnWorkArea(RECT rect) {
  const RECT work = qv::CurrentMetrics().WorkArea();
  // The size is shrunk to the work area first, which keeps the clamp bounds in order. For example,
  // with a work area of (0,0,1920,1040), (1800,100,2400,500) becomes (1320,100,1920,500), and a
  // rectangle 3000 wide becomes 1920 wide starting at x = 0.
  const LONG width = std::min(rect.right - rect.left, work.right - work.left);
  const LONG height = std::min(rect.bottom - rect.top, work.bottom - work.top);
  const LONG left = std::clamp(rect.left, work.left, work.right - width);
  const LONG top = std::clamp(rect.top, work.top, work.bottom - height);
  return {left, top, left + width, top + height};
}

}  // namespace

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !placement) return FALSE;
  // A child's rectangle is kept as given, since it is relative to its parent and not to the
  // screen.
  record->normalRect =
      (record->style & WS_CHILD) ? placement->rcNormalPosition : KeptOnWorkArea(placement->rcNormalPosition);
  // The window is placed now only if it is currently in its normal state; otherwise the new
  // normalRect waits for Restore. The answer is TRUE whatever ShowWindow returns.
  if (!(record->style & (WS_MINIMIZE | WS_MAXIMIZE))) PlaceWindow(window, record->normalRect);
  ShowWindow(window, static_cast<int>(placement->showCmd));
  return TRUE;
}

namespace qv {

BOOL SizeWindowAsUser(HWND window, const RECT& screenRect) {
  if (!FindWindowRecord(window)) return FALSE;
  const MINMAXINFO info = MinMaxInfo(window);
  // Each requested side is clamped between the track limits, with the minimum winning if the
  // limits cross. For example, with limits of 200 and 1000, a requested width of 150 becomes 200.
  const LONG width =
      std::max(info.ptMinTrackSize.x, std::min(screenRect.right - screenRect.left, info.ptMaxTrackSize.x));
  const LONG height =
      std::max(info.ptMinTrackSize.y, std::min(screenRect.bottom - screenRect.top, info.ptMaxTrackSize.y));
  POINT topLeft{screenRect.left, screenRect.top};
  // For a child, the screen top-left is converted into its parent's client coordinates, which is
  // what SetWindowPos expects.
  if (HWND parent = GetAncestor(window, GA_PARENT); parent != GetDesktopWindow()) ScreenToClient(parent, &topLeft);
  return SetWindowPos(window, nullptr, topLeft.x, topLeft.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreWindowOver(HWND window, HWND over) {
  RECT self;
  if (!GetWindowRect(window, &self)) return;
  const RECT area = CurrentMetrics().WorkArea();
  RECT centreOn = area;
  // The window is centred over the other window only if that window is visible and not minimised;
  // otherwise it is centred on the work area.
  if (over && IsWindowVisible(over) && !IsIconic(over)) GetWindowRect(over, &centreOn);
  const LONG width = self.right - self.left;
  const LONG height = self.bottom - self.top;
  const LONG x = centreOn.left + (centreOn.right - centreOn.left - width) / 2;
  const LONG y = centreOn.top + (centreOn.bottom - centreOn.top - height) / 2;
  // The centre is then clamped onto the work area, and the left or top edge wins when the window
  // is larger than the area. For example, with an area from 0 to 1920 and a 400-wide window over
  // (1600,..,2000), x is 1600, which is clamped to 1520.
  SetWindowPos(window, nullptr, std::max(area.left, std::min(x, area.right - width)),
               std::max(area.top, std::min(y, area.bottom - height)), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace qv
