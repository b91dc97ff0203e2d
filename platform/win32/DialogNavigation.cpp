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

// Visible and enabled together with every window up to the dialog; the dialog
// itself may still be hidden (its first tab stop is chosen before it shows).
bool Usable(HWND dialog, HWND control) {
  for (HWND window = control; window && window != dialog; window = GetParent(window)) {
    const LONG style = GetWindowLong(window, GWL_STYLE);
    if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) return false;
  }
  return true;
}

bool IsTabStop(HWND dialog, HWND control) {
  return (GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) && Usable(dialog, control);
}

bool StartsGroup(HWND control) { return GetWindowLong(control, GWL_STYLE) & WS_GROUP; }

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

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!control && previous) return nullptr;
  const std::vector<HWND> controls = qv::detail::DialogControls(dialog);
  const size_t count = controls.size();
  auto at = std::find(controls.begin(), controls.end(), control);
  // A window inside a control (a combo box's edit) moves on from that control.
  for (HWND outer = control; at == controls.end() && IsChild(dialog, outer);) {
    outer = GetParent(outer);
    at = std::find(controls.begin(), controls.end(), outer);
  }
  if (at == controls.end()) {
    for (size_t i = 0; i < count; ++i) {
      const HWND candidate = controls[previous ? count - 1 - i : i];
      if (IsTabStop(dialog, candidate)) return candidate;
    }
    return nullptr;
  }
  const size_t index = static_cast<size_t>(at - controls.begin());
  for (size_t step = 1; step <= count; ++step) {
    const HWND candidate = controls[previous ? (index + count - step) % count : (index + step) % count];
    if (IsTabStop(dialog, candidate)) return candidate;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = qv::detail::DialogControls(dialog);
  if (!control) {
    for (HWND candidate : controls)
      if (Usable(dialog, candidate)) return candidate;
    return nullptr;
  }
  const auto at = std::find(controls.begin(), controls.end(), control);
  if (at == controls.end()) return nullptr;
  // Groups wrap round: the controls before the first WS_GROUP belong to the last group.
  const size_t count = controls.size();
  const size_t index = static_cast<size_t>(at - controls.begin());
  size_t first = index;
  for (size_t step = 0; step < count && !StartsGroup(controls[first]); ++step) first = (first + count - 1) % count;
  std::vector<HWND> group = {controls[first]};
  for (size_t i = (first + 1) % count; group.size() < count && !StartsGroup(controls[i]); i = (i + 1) % count)
    group.push_back(controls[i]);
  const size_t size = group.size();
  const size_t position = static_cast<size_t>(std::find(group.begin(), group.end(), control) - group.begin());
  for (size_t step = 1; step < size; ++step) {
    const HWND candidate = group[previous ? (position + size - step) % size : (position + step) % size];
    if (Usable(dialog, candidate)) return candidate;
  }
  return control;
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
