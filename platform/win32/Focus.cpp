/*
 * Keeps the focus, active and capture windows in one FocusState part of the kernel, and implements
 * focus, activation, capture and enabling over window records. Activation moves a root window to
 * the front of the top-level list and sends WM_ACTIVATE. SetFocus activates the target's root
 * first when needed. Each SendMessage can run handlers that change this state or destroy windows,
 * so state and records are checked again after every send.
 */
#include "platform/win32/Focus.h"

#include <vector>

#include "platform/win32/Message.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

using qv::detail::FindWindowRecord;
using qv::detail::WindowRecord;

namespace {

struct FocusState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
};

FocusState& State() {
  return qv::TheKernel().Part<FocusState>();
}

bool Disabled(const WindowRecord& record) { return record.style & WS_DISABLED; }

// The window itself or one of its WS_CHILD parents is disabled or minimised.
bool Unfocusable(const WindowRecord* record) {
  // Walks up through record->parent until no record is found, so a disabled or minimised ancestor
  // makes every descendant unfocusable.
  for (; record; record = FindWindowRecord(record->parent))
    if (record->style & (WS_DISABLED | WS_MINIMIZE)) return true;
  return false;
}

bool InSubtree(HWND root, HWND window) { return window && (window == root || IsChild(root, window)); }

bool CanTakeActivation(HWND window, HWND leaving) {
  const WindowRecord* record = FindWindowRecord(window);
  // The leaving window and any window being destroyed are excluded, so activation never lands back
  // on the window going away.
  return record && window != leaving && !record->destroying && (record->style & WS_VISIBLE) && !Disabled(*record);
}

// The top-level window is owned by the owner, directly or further down.
bool OwnedBy(HWND window, HWND owner) {
  for (HWND up = GetWindow(window, GW_OWNER); up; up = GetWindow(up, GW_OWNER))
    if (up == owner) return true;
  return false;
}

// Prefers the leaving window's owner. Otherwise it takes the first top-level window, in activation
// order, that can take activation and is not owned by the leaving window.
HWND NextActiveWindow(HWND leaving) {
  const WindowRecord* record = FindWindowRecord(leaving);
  if (record && CanTakeActivation(record->owner, leaving)) return record->owner;
  for (HWND candidate : qv::detail::TopLevelWindows())
    if (CanTakeActivation(candidate, leaving) && !OwnedBy(candidate, leaving)) return candidate;
  return nullptr;
}

// A window losing the focus it holds inside by being deactivated or disabled keeps it, to
// give it back when it is activated again (a modal box closing reactivates its owner).
void SaveFocusOf(HWND top) {
  const HWND focus = State().focus;
  // Only a focus strictly inside top is saved; when top holds the focus itself, the earlier saved
  // value stays.
  if (WindowRecord* record = FindWindowRecord(top); record && focus != top && IsChild(top, focus))
    record->savedFocus = focus;
}

WPARAM ActivateParam(WORD how, HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  return MAKEWPARAM(how, record && (record->style & WS_MINIMIZE) ? 1 : 0);
}

// The visible, enabled top-level window the owner owns, directly or further down,
// topmost first: the one a modal loop runs in.
HWND EnabledOwnedWindow(HWND owner) {
  for (HWND top : qv::detail::TopLevelWindows())
    if (IsWindowVisible(top) && IsWindowEnabled(top) && OwnedBy(top, owner)) return top;
  return nullptr;
}

}  // namespace

namespace qv::detail {

// A child is replaced by its root before the disabled check, so activating a control activates its
// top-level window. Null deactivates everything. Reactivating the current window answers true and
// sends nothing.
bool ActivateWindow(HWND window, WORD how) {
  if (window) {
    window = GetAncestor(window, GA_ROOT);
    const WindowRecord* record = FindWindowRecord(window);
    if (!record || Disabled(*record)) return false;
  }
  FocusState& state = State();
  const HWND old = state.active;
  if (old == window) return true;
  state.active = window;
  if (window) {
    std::vector<HWND>& top = TopLevelWindows();
    // Moving to the front keeps TopLevelWindows in activation order, which NextActiveWindow and
    // EnabledOwnedWindow read as topmost first.
    std::erase(top, window);
    top.insert(top.begin(), window);
  }
  // Saved before WA_INACTIVE is sent, so SavedFocus can restore the old window's inner focus
  // later.
  SaveFocusOf(old);
  if (FindWindowRecord(old)) SendMessage(old, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old), reinterpret_cast<LPARAM>(window));
  // The old window's handler may have activated another window; that newer activation then stands
  // and nothing more is sent.
  if (state.active != window) return true;
  if (window)
    SendMessage(window, WM_ACTIVATE, ActivateParam(how, window), reinterpret_cast<LPARAM>(old));
  else if (state.focus)
    SetFocus(nullptr);
  return true;
}

// When the active window leaves, activation moves on first. Focus inside the subtree then goes to
// the parent, or to nothing when the parent is being destroyed. Capture is released only when
// hiding, not when destroying.
void WindowGoingAway(HWND window, bool destroying) {
  FocusState& state = State();
  if (!destroying && InSubtree(window, state.capture)) ReleaseCapture();
  if (state.active == window) ActivateWindow(NextActiveWindow(window), WA_ACTIVE);
  if (InSubtree(window, state.focus)) {
    const WindowRecord* record = FindWindowRecord(window);
    const WindowRecord* parent = record ? FindWindowRecord(record->parent) : nullptr;
    SetFocus(parent && !parent->destroying ? parent->handle : nullptr);
    // SetFocus on the parent can fail or be redirected by a handler, so the subtree is checked
    // again.
    if (InSubtree(window, state.focus)) SetFocus(nullptr);
  }
}

void OwnedWindowsGoingAway(HWND owner) {
  const HWND active = State().active;
  if (active && OwnedBy(active, owner)) ActivateWindow(NextActiveWindow(owner), WA_ACTIVE);
}

HWND SavedFocus(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  const HWND saved = record ? record->savedFocus : nullptr;
  // A stale saved focus (no longer a child, hidden, or under a disabled or minimised window)
  // yields null.
  if (!IsChild(window, saved) || !IsWindowVisible(saved) || Unfocusable(FindWindowRecord(saved))) return nullptr;
  return saved;
}

}  // namespace qv::detail

HWND SetFocus(HWND window) {
  FocusState& state = State();
  if (window) {
    const WindowRecord* record = FindWindowRecord(window);
    if (!record || Unfocusable(record)) return nullptr;
    if (state.focus == window) return window;
    const HWND top = GetAncestor(window, GA_ROOT);
    // WM_ACTIVATE handlers may destroy the target, hence the record check that follows.
    if (state.active != top && !qv::detail::ActivateWindow(top, WA_ACTIVE)) return nullptr;
    if (!FindWindowRecord(window)) return nullptr;
  }
  const HWND old = state.focus;
  if (old == window) return old;
  // State changes before any message is sent, so a handler that calls SetFocus again overrides
  // this call and the check below skips WM_SETFOCUS.
  state.focus = window;
  if (FindWindowRecord(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window && state.focus == window && FindWindowRecord(window))
    SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(FindWindowRecord(old) ? old : nullptr), 0);
  return old;
}

HWND GetFocus() { return State().focus; }

HWND SetActiveWindow(HWND window) {
  const HWND old = State().active;
  return qv::detail::ActivateWindow(window, WA_ACTIVE) ? old : nullptr;
}

HWND GetActiveWindow() { return State().active; }

BOOL SetForegroundWindow(HWND window) {
  return FindWindowRecord(window) && qv::detail::ActivateWindow(window, WA_ACTIVE);
}

HWND GetForegroundWindow() { return State().active; }

HWND SetCapture(HWND window) {
  FocusState& state = State();
  if (!FindWindowRecord(window)) return nullptr;
  const HWND old = state.capture;
  state.capture = window;
  if (old && old != window && FindWindowRecord(old))
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  FocusState& state = State();
  const HWND old = state.capture;
  state.capture = nullptr;
  if (FindWindowRecord(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return State().capture; }

BOOL EnableWindow(HWND window, BOOL enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  const bool wasDisabled = Disabled(*record);
  if (enable && wasDisabled) {
    record->style &= ~WS_DISABLED;
    SendMessage(window, WM_ENABLE, TRUE, 0);
  } else if (!enable) {
    SendMessage(window, WM_CANCELMODE, 0, 0);  // also when it is disabled already
    record = FindWindowRecord(window);
    // The WM_CANCELMODE handler may destroy the window; a window that was already disabled stops
    // here after the message and answers TRUE.
    if (!record || wasDisabled) return record ? TRUE : FALSE;
    record->style |= WS_DISABLED;
    if (InSubtree(window, State().focus)) {
      // The root keeps the lost focus so SavedFocus can hand it back later.
      SaveFocusOf(GetAncestor(window, GA_ROOT));
      SetFocus(nullptr);
    }
    if (FindWindowRecord(window)) SendMessage(window, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

void qv::ActivateModalWindowOver(HWND disabled) {
  if (const HWND owned = EnabledOwnedWindow(GetAncestor(disabled, GA_ROOT)))
    qv::detail::ActivateWindow(owned, WA_CLICKACTIVE);
}

BOOL IsWindowEnabled(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  return record && !Disabled(*record);
}
