#pragma once
// Messages between this process and windows of other processes. The host link
// installs the route out and feeds what arrives through the two entry points.
// Registered messages (0xC000-0xFFFF) carry addresses in this program, so they
// never leave the process and are refused when they come in from outside.

#include "platform/win32/WindowTypes.h"

namespace qv {

class RemoteWindows {
 public:
  virtual ~RemoteWindows() = default;
  virtual bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Called whenever the thread gets or peeks messages, before anything is retrieved:
  // messages sent from other processes are delivered here, as Windows delivers them.
  virtual void ServeIncoming() {}
  // A window of this process is gone; other processes can no longer reach it.
  virtual void WindowDestroyed(HWND /*window*/) {}
};

// Installs the route to windows of other processes (null: none). It must outlive its use.
void SetRemoteWindows(RemoteWindows* remote);

// A message another process posted to a window of this one: queued like
// PostMessage; false when the window is not a live window of this process or the
// message is a registered one.
bool PostFromOtherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A message another process sent: delivered at once; 0 when refused as above.
LRESULT SendFromOtherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool IsRegisteredMessage(UINT message);

}  // namespace qv
