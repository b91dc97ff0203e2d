/*
 * Guards messages crossing process boundaries in both directions through one shared route pointer
 * that SetRemoteWindows installs and InstalledRoute and RouteTo read. Posts and sends from other
 * processes reach a window only when the message lies outside the registered range and the window
 * has a record here.
 */
#include "platform/win32/ExternalMessages.h"

#include "platform/system/HandleSlots.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/internal/Hooks.h"

namespace qv {

namespace {

RemoteWindows*& Route() {
  static RemoteWindows* remote = nullptr;
  return remote;
}

bool AcceptsFromOutside(HWND window, UINT message) {
  return !IsRegisteredMessage(message) && detail::FindWindowRecord(window) != nullptr;
}

}  // namespace

void SetRemoteWindows(RemoteWindows* remote) { Route() = remote; }

bool IsRegisteredMessage(UINT message) {
  return message >= kFirstRegisteredMessage && message <= kLastRegisteredMessage;
}

bool PostFromOtherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return AcceptsFromOutside(window, message) && PostMessage(window, message, wParam, lParam);
}

LRESULT SendFromOtherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return AcceptsFromOutside(window, message) ? SendMessage(window, message, wParam, lParam) : 0;
}

namespace detail {

RemoteWindows* InstalledRoute() { return Route(); }

// Null for a null handle, the desktop or a handle this process's slots own, so only windows of
// other processes take the route.
RemoteWindows* RouteTo(HWND window) {
  if (!window || window == GetDesktopWindow()) return nullptr;
  if (WindowHandleSlots().Owns(HandleValue(window))) return nullptr;
  return Route();
}

}  // namespace detail

}  // namespace qv
