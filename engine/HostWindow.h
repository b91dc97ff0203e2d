#pragma once
// The host office program's window as the document writer reaches it: posting the
// hand-over message and asking whether the host is still there. The shell installs the
// host link at start-up when it was given a host window; tests install fakes.

#include "platform/runtime/WinTypes.h"

// Posted with wParam 1 when a document is ready to be booked, 0 when it was withdrawn.
inline constexpr UINT kMsgDocumentHandedOver = 1584;

class HostWindow {
 public:
  virtual ~HostWindow() = default;
  // False when the message could not be queued for the host window.
  virtual bool Post(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) = 0;
  // False once the host's endpoint has gone away.
  virtual bool Probe() = 0;
};

// Null: the program runs without a host. The engine does not own the window.
void SetHostWindow(HostWindow* host);
HostWindow* GetHostWindow();
