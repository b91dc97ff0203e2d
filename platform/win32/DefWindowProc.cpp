// What a window does with a message its procedure leaves to the default.

#include <algorithm>
#include <cstring>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/Focus.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowCreation.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::FindWindowRecord;
using qv::detail::WindowRecord;

namespace {

// Both halves read as -1, which tells a WM_CONTEXTMENU receiver that the menu comes from the
// keyboard and has no pointer position.
const LPARAM kKeyboardContextMenu = MAKELPARAM(0xFFFF, 0xFFFF);  // x = y = -1

// A null string stores empty text; a window with no stored text answers FALSE.
LRESULT SetText(HWND window, LPARAM lParam) {
  std::string* text = qv::detail::StoredText(window);
  if (!text) return FALSE;
  const auto* value = reinterpret_cast<LPCSTR>(lParam);
  *text = value ? value : "";
  return TRUE;
}

LRESULT GetText(HWND window, WPARAM size, LPARAM lParam) {
  const std::string* text = qv::detail::StoredText(window);
  auto* buffer = reinterpret_cast<LPSTR>(lParam);
  // A zero size is refused here, before size - 1 could wrap around.
  if (!text || !buffer || size == 0) return 0;
  const size_t length = std::min(text->size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text->data(), length);
  buffer[length] = '\0';
  return static_cast<LRESULT>(length);
}

LRESULT EraseBackground(HWND window, HDC dc) {
  const WindowRecord* record = FindWindowRecord(window);
  // Answers 1, erased, only when the class has a background brush; 0 leaves the background
  // unerased.
  if (!record || !record->windowClass->background) return 0;
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, record->windowClass->background);
  return 1;
}

// The colours of a control that does not choose its own.
LRESULT ControlColours(UINT message, HDC dc) {
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  // The scroll bar takes its own colour. Edits and list boxes take window colours with window
  // text, and every other control takes the 3D face with button text.
  const int background = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : window ? COLOR_WINDOW : COLOR_3DFACE;
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT SystemCommand(HWND window, WPARAM command, LPARAM lParam) {
  // The low four bits of a system command carry no command, so they are masked off.
  switch (command & 0xFFF0) {
    case SC_KEYMENU:
    case SC_MOUSEMENU: qv::detail::MenuBarCommand(window, command, lParam); break;
    case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE:
      ShowWindow(window, SW_RESTORE);
      // Restored by the window system (a task bar, Alt+Tab) under a modal loop, the window
      // gives the activation to the loop's window, which takes the keys again.
      if (!IsWindowEnabled(window)) qv::ActivateModalWindowOver(window);
      break;
    default: break;
  }
  return 0;
}

// A top-level window hidden and shown with its owner being minimised and restored.
void FollowOwner(HWND window, bool show, LPARAM status) {
  WindowRecord* record = FindWindowRecord(window);
  // Children are skipped; only top-level owned windows follow an owner.
  if (!record || (record->style & WS_CHILD)) return;
  // Only a visible window is hidden and flagged, so a window that was already hidden stays hidden
  // when the owner returns; SW_SHOWNA shows it without taking the activation.
  if (!show && status == SW_PARENTCLOSING && (record->style & WS_VISIBLE)) {
    record->hiddenWithOwner = true;
    ShowWindow(window, SW_HIDE);
  } else if (show && status == SW_PARENTOPENING && record->hiddenWithOwner) {
    record->hiddenWithOwner = false;
    ShowWindow(window, SW_SHOWNA);
  }
}

LRESULT SystemKeyDown(HWND window, WPARAM key) {
  // Alt+F4 closes the top-level window even when a child has the focus.
  if (key == VK_F4 && qv::IsKeyDown(VK_MENU)) {
    SendMessage(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (key == VK_F10 && qv::IsKeyDown(VK_SHIFT)) {
    SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), kKeyboardContextMenu);
  }
  return 0;
}

LRESULT ContextMenuFromClick(HWND window, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(window, &point);
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
              MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  return 0;
}

// A child leaves what it does not handle to its parent.
LRESULT AskParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT otherwise) {
  const WindowRecord* record = FindWindowRecord(window);
  // A top-level window, or a child without a parent, answers the given value.
  if (record && (record->style & WS_CHILD) && record->parent)
    return SendMessage(record->parent, message, wParam, lParam);
  return otherwise;
}

LRESULT MouseActivate(HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT parentAnswer = AskParent(window, WM_MOUSEACTIVATE, wParam, lParam, 0);
  // A parent answering 0 expresses no choice, so the window is activated.
  return parentAnswer ? parentAnswer : MA_ACTIVATE;
}

LRESULT HitTest(HWND window, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT bounds;
  RECT client;
  GetWindowRect(window, &bounds);
  // Outside the window: nowhere. Inside it but outside the client area, every point, border or
  // menu alike, counts as the caption, so it drags the window.
  if (!PtInRect(&bounds, point)) return HTNOWHERE;
  ScreenToClient(window, &point);
  GetClientRect(window, &client);
  return PtInRect(&client, point) ? HTCLIENT : HTCAPTION;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // A resource number as the name is not text and is not stored; creation goes on either way.
      if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
        SetText(window, reinterpret_cast<LPARAM>(create->lpszName));
      return TRUE;
    }
    case WM_SETTEXT: return SetText(window, lParam);
    case WM_GETTEXT: return GetText(window, wParam, lParam);
    case WM_GETTEXTLENGTH: {
      const std::string* text = qv::detail::StoredText(window);
      // The length leaves out the terminating zero.
      return text ? static_cast<LRESULT>(text->size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND: return SystemCommand(window, wParam, lParam);
    case WM_SHOWWINDOW: FollowOwner(window, wParam != 0, lParam); return 0;
    case WM_SYSKEYDOWN: return SystemKeyDown(window, wParam);
    case WM_SYSCHAR:  // Alt with a letter opens the menu bar at its item
      // The character, cut to its low byte, tells the menu bar which item to open.
      SendMessage(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // F10 opens the menu bar when released without Shift, since Shift+F10 already asked for the
      // context menu at key down; the Apps key asks at its release.
      if (wParam == VK_F10 && !qv::IsKeyDown(VK_SHIFT))
        SendMessage(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
      if (wParam == VK_APPS)
        SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), kKeyboardContextMenu);
      return 0;
    case WM_RBUTTONUP: return ContextMenuFromClick(window, lParam);
    case WM_CONTEXTMENU: return AskParent(window, message, wParam, lParam, 0);
    case WM_MOUSEWHEEL: return AskParent(window, message, wParam, lParam, 0);
    case WM_CANCELMODE:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_MOUSEACTIVATE: return MouseActivate(window, wParam, lParam);
    case WM_ACTIVATE:
      // Activated again (a modal box or dialog it owned closed), the window gives the focus
      // back to the control that had it.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        const HWND saved = qv::detail::SavedFocus(window);
        SetFocus(saved ? saved : window);
      }
      return 0;
    case WM_SETREDRAW:
      // A window without a record ignores the request.
      if (WindowRecord* record = FindWindowRecord(window)) record->redraw = wParam != 0;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Beginning and ending the paint validates the update region; otherwise WM_PAINT would keep
      // coming.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ControlColours(message, reinterpret_cast<HDC>(wParam));
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      // WM_MOVE and WM_SIZE come from here, so a procedure that handles WM_WINDOWPOSCHANGED
      // without passing it on gets neither.
      if (position && !(position->flags & SWP_NOMOVE)) qv::detail::SendMove(window);
      if (position && !(position->flags & SWP_NOSIZE)) qv::detail::SendSize(window);
      return 0;
    }
    case WM_NCHITTEST: return HitTest(window, lParam);
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // -1 leaves the key to the list box's own handling.
      return -1;
    default: return 0;
  }
}
