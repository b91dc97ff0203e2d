#pragma once
// The host office program's window as the shell reaches it: the engine's posts and
// probes, and the shell's sends. The program connects it over the process's window link;
// tests install fakes.

#include <memory>

#include "engine/HostWindow.h"
#include "platform/win32/WindowTypes.h"

namespace qv {
class WindowLink;
}

class HostLink : public HostWindow {
 public:
  // The answer of the host window; 0 when it could not be reached.
  virtual LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) = 0;
  // Makes one of this program's windows reachable for the host (the main window).
  virtual void Publish(HWND window) = 0;
};

// The host window of that handle over the window link.
std::unique_ptr<HostLink> ConnectHost(qv::WindowLink& link, HWND host);
