// Keyboard navigation in dialogs: tab order, groups and IsDialogMessage.

#include <algorithm>

#include "platform/win32/DialogManager.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/internal/Hooks.h"

namespace {

void Collect(HWND parent, std::vector<HWND>& controls) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLong(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
      Collect(child, controls);
    else
      controls.push_back(child);
  }
}

// A control counts by its own style: its ancestors in the walk are visible, enabled
// control parents, and the dialog itself may still be hidden (its first tab stop is chosen
// before it shows).
bool Usable(HWND control) {
  const LONG style = GetWindowLong(control, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsTabStop(HWND control) { return (GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) && Usable(control); }

bool StartsGroup(HWND control) { return GetWindowLong(control, GWL_STYLE) & WS_GROUP; }

// The controls Tab and the arrow keys walk, in z-order: a visible, enabled control parent
// with children gives way to them, at every depth.
void Walk(HWND parent, std::vector<HWND>& order) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLong(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && Usable(child) && GetWindow(child, GW_CHILD))
      Walk(child, order);
    else
      order.push_back(child);
  }
}

// The first control the walk meets from `from` on (exclusive) in the direction, round the
// ends, that passes the test; `from` itself last.
HWND FirstFrom(const std::vector<HWND>& order, size_t from, bool previous, bool (*passes)(HWND)) {
  const size_t count = order.size();
  for (size_t step = 1; step <= count; ++step) {
    const HWND candidate = order[previous ? (from + count - step) % count : (from + step) % count];
    if (passes(candidate)) return candidate;
  }
  return nullptr;
}

void Dispatch(MSG* msg) {
  TranslateMessage(msg);
  DispatchMessage(msg);
}

void Command(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(qv::detail::DialogControlWithId(dialog, id)));
}

void Enter(HWND dialog) {
  const HWND focus = GetFocus();
  if (IsChild(dialog, focus) &&
      (qv::DialogCodeOf(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(focus)), BN_CLICKED),
                reinterpret_cast<LPARAM>(focus));
    return;
  }
  // The default id goes out even when no window has it; a disabled default button
  // takes Enter without a command.
  const LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  const int id = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
  const HWND button = qv::detail::DialogControlWithId(dialog, id);
  if (!button || IsWindowEnabled(button)) Command(dialog, id);
}

void Arrow(HWND dialog, HWND control, bool previous) {
  const HWND next = GetNextDlgGroupItem(dialog, control, previous);
  if (!next || next == control) return;
  qv::detail::FocusDialogControl(dialog, next);
  if (qv::DialogCodeOf(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
}

// Answers whether the dialog manager took the key.
bool HandleKey(HWND dialog, MSG* msg, LRESULT code) {
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const bool previous = qv::IsKeyDown(VK_SHIFT);
      const qv::detail::WindowRecord* record = qv::detail::FindWindowRecord(dialog);
      // A dialog window (with the dialog bytes) moves its focus through WM_NEXTDLGCTL.
      if (record && record->windowClass->windowExtra >= DLGWINDOWEXTRA) {
        SendMessage(dialog, WM_NEXTDLGCTL, previous ? 1 : 0, 0);
      } else if (HWND next = GetNextDlgTabItem(dialog, IsChild(dialog, GetFocus()) ? GetFocus() : dialog, previous)) {
        // A window that is not a dialog does not answer WM_NEXTDLGCTL: the focus moves here.
        qv::detail::FocusDialogControl(dialog, next);
      }
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      Arrow(dialog, msg->hwnd, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
      return true;
    case VK_RETURN:
      Enter(dialog);
      return true;
    case VK_ESCAPE:
      Command(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace qv::detail {

std::vector<HWND> DialogControls(HWND dialog) {
  std::vector<HWND> controls;
  if (IsWindow(dialog)) Collect(dialog, controls);
  return controls;
}

HWND DialogControlWithId(HWND dialog, int id) {
  if (HWND direct = GetDlgItem(dialog, id)) return direct;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (HWND inner = DialogControlWithId(child, id)) return inner;
  return nullptr;
}

}  // namespace qv::detail

// As Windows answers: the dialog itself counts as no control; a control outside the walk
// (inside a plain container, a combo box's edit) moves on from its ancestor in it; with no
// other tab stop the control itself.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (control == dialog) control = nullptr;
  if (!control && previous) return nullptr;
  std::vector<HWND> order;
  if (IsWindow(dialog)) Walk(dialog, order);
  auto at = std::find(order.begin(), order.end(), control);
  for (HWND outer = control; at == order.end() && IsChild(dialog, outer);) {
    outer = GetParent(outer);
    at = std::find(order.begin(), order.end(), outer);
  }
  if (at == order.end()) {
    // No place in the walk: the first (last) tab stop.
    const HWND found = order.empty() ? nullptr : FirstFrom(order, previous ? 0 : order.size() - 1, previous, IsTabStop);
    return found ? found : control;
  }
  const HWND found = FirstFrom(order, static_cast<size_t>(at - order.begin()), previous, IsTabStop);
  return found ? found : control;
}

// As Windows answers: a group runs from a WS_GROUP control to the next one round the ends of
// the walk (so the controls before the first WS_GROUP belong to the last group); the next
// (previous) usable member round the group, else the control itself. Without a control the
// dialog's first child when it is usable; a control outside the walk answers itself, one
// outside the dialog NULL.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (control == dialog) control = nullptr;
  if (!control) {
    control = GetWindow(dialog, GW_CHILD);
    if (!control || Usable(control)) return control;
  } else if (!IsChild(dialog, control)) {
    return nullptr;
  }
  std::vector<HWND> order;
  Walk(dialog, order);
  const auto at = std::find(order.begin(), order.end(), control);
  if (at == order.end()) return control;
  const size_t count = order.size();
  const size_t index = static_cast<size_t>(at - order.begin());
  size_t first = index;
  for (size_t step = 0; step < count && !StartsGroup(order[first]); ++step) first = (first + count - 1) % count;
  if (!StartsGroup(order[first])) first = index;  // no group at all: one group round the walk
  std::vector<HWND> group = {order[first]};
  for (size_t i = (first + 1) % count; group.size() < count && !StartsGroup(order[i]); i = (i + 1) % count)
    group.push_back(order[i]);
  const size_t position = static_cast<size_t>(std::find(group.begin(), group.end(), control) - group.begin());
  const HWND found = FirstFrom(group, position, previous, Usable);
  return found ? found : control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    const LRESULT code = qv::DialogCodeOf(msg->hwnd, msg);
    if (!(code & DLGC_WANTALLKEYS) && HandleKey(dialog, msg, code)) return TRUE;
  } else if (msg->message == WM_CHAR) {
    qv::DialogCodeOf(msg->hwnd, msg);  // asked as Windows does: the control learns it is in a dialog
  }
  Dispatch(msg);
  return TRUE;
}
