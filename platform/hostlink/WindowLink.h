#pragma once
// The link plugged into the window kernel. PostMessage and SendMessage to a window of
// another process travel over the link; what other processes post to a published window
// of this process is queued in order like any posted message, and what they send is
// delivered whenever this thread gets or peeks messages (so also in modal loops, pumped
// waits and while it waits in a send of its own). With nothing to retrieve, the thread
// waits on the link's endpoints and on the descriptors it watches.
//
// One link serves the process, on its user-interface thread, from start-up to the end.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/hostlink/LinkClient.h"
#include "platform/hostlink/LinkServer.h"
#include "platform/win32/ExternalMessages.h"

namespace qv {

class WindowLink final : public RemoteWindows {
 public:
  // Sees the messages that arrive from other processes, for a log.
  struct Observer {
    // Before the message is queued or delivered.
    std::function<void(const LinkMessage&, LinkKind)> arrived;
    // After a sent message was delivered, with its answer.
    std::function<void(const LinkMessage&, LRESULT)> answered;
  };

  // Locks the process's window handle slot in the runtime folder (call it before the
  // first window), routes messages for other processes and waits for them. When the
  // runtime folder is unusable the link stays off: windows get handles private to the
  // process, nothing crosses, and Error() says why.
  explicit WindowLink(CredentialSource credentials = SocketPeer);
  ~WindowLink() override;
  WindowLink(const WindowLink&) = delete;
  WindowLink& operator=(const WindowLink&) = delete;

  // Empty while the link works.
  const std::string& Error() const { return error_; }

  // Makes a window of this process reachable from others; its endpoint goes when the
  // window is destroyed.
  PathResult Publish(HWND window);

  // PostMessage and SendMessage that bring the target window to the front first when
  // asked (the receiver does it for a window of another process).
  bool PostTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool toFront);
  LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool toFront);
  // Whether a window of another process can still be reached: false once its process
  // has ended.
  bool Probe(HWND window);

  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // Calls onReadable on this thread while it waits for messages and the descriptor has
  // input or has ended. The callback must read, or Unwatch an ended descriptor.
  void Watch(int fd, std::function<void()> onReadable);
  void Unwatch(int fd);

  // What the link waits on, for a back end that takes over the thread's waiting: a
  // kept send means a message can be retrieved at once; the endpoints are served by
  // the next peek, the watched descriptors by calling their callbacks.
  struct WaitSources {
    bool keptSends = false;
    std::vector<int> endpoints;
    std::map<int, std::function<void()>> watched;
  };
  WaitSources Sources();

  // The kernel's route.
  bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void ServeIncoming() override;
  void WindowDestroyed(HWND window) override;

 private:
  bool Queue(const LinkMessage& message);
  LRESULT Deliver(const LinkMessage& message);
  // Waits for the link, a watched descriptor or the deadline on the kernel's clock.
  bool Wait(std::optional<uint64_t> deadlineMs);

  LinkServer server_;
  LinkClient client_{&server_};
  Observer observer_;
  std::map<int, std::function<void()>> watched_;
  std::string error_;
};

}  // namespace qv
