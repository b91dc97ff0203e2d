/*
 * Plugs the link into the window kernel: the constructor registers the object as the route to
 * other processes' windows and as the kernel's message waiter, and the destructor removes both.
 * Outgoing calls to a handle that is no local window go through the LinkClient; local ones stay
 * with PostMessage and SendMessage. The LinkServer's handlers, Queue and Deliver, hand incoming
 * posts and sends to local windows and report them to the observer. Wait merges the server's
 * endpoints and the descriptors registered with Watch into one poll.
 */
#include "platform/hostlink/WindowLink.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/win32/Focus.h"
#include "platform/system/HandleSlots.h"
#include "platform/win32/Message.h"
#include "platform/system/SystemInfo.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"

namespace qv {
namespace {

// Any handle the kernel does not know, and the desktop window, count as another process's.
bool IsLocalWindow(HWND window) { return window != GetDesktopWindow() && IsWindow(window); }

// Brings the top-level ancestor forward, so a target child window raises its frame.
void BringToFront(HWND window) { SetForegroundWindow(GetAncestor(window, GA_ROOT)); }

}  // namespace

// The handlers capture this; server_ is declared before client_, so client_{&server_} gets a built
// server.
WindowLink::WindowLink(CredentialSource credentials)
    : server_([this](const LinkMessage& m) { return Queue(m); }, [this](const LinkMessage& m) { return Deliver(m); },
              std::move(credentials)) {
  // Without a usable folder no slot folder is set and error_ keeps the reason.
  if (const PathResult folder = RuntimeFolder())
    SetHandleSlotFolder(folder.path);
  else
    error_ = folder.error;
  SetRemoteWindows(this);
  SetMessageWaiter([this](std::optional<uint64_t> deadlineMs) { return Wait(deadlineMs); });
}

WindowLink::~WindowLink() {
  // Both hooks go before the members are destroyed, so the kernel cannot call into a
  // half-destroyed link.
  SetMessageWaiter({});
  SetRemoteWindows(nullptr);
}

PathResult WindowLink::Publish(HWND window) {
  if (!IsLocalWindow(window)) return {{}, "Das Fenster ist kein Fenster dieses Programms."};
  return server_.Publish(HandleValue(window));
}

bool WindowLink::PostTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool toFront) {
  // The toFront flag travels with the call; the receiving process raises its own window.
  if (!IsLocalWindow(window)) return client_.Post(HandleValue(window), message, wParam, lParam, toFront);
  if (toFront) BringToFront(window);
  return PostMessage(window, message, wParam, lParam);
}

LRESULT WindowLink::SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool toFront) {
  if (!IsLocalWindow(window)) return client_.Send(HandleValue(window), message, wParam, lParam, toFront);
  if (toFront) BringToFront(window);
  return SendMessage(window, message, wParam, lParam);
}

bool WindowLink::Probe(HWND window) { return IsLocalWindow(window) || client_.Probe(HandleValue(window)); }

void WindowLink::Watch(int fd, std::function<void()> onReadable) { watched_[fd] = std::move(onReadable); }

void WindowLink::Unwatch(int fd) { watched_.erase(fd); }

// The watched map is copied, so the caller's snapshot is unaffected by later Watch or Unwatch
// calls.
WindowLink::WaitSources WindowLink::Sources() { return {server_.WaitPending(0), server_.Descriptors(), watched_}; }

bool WindowLink::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return client_.Post(HandleValue(window), message, wParam, lParam);
}

LRESULT WindowLink::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return client_.Send(HandleValue(window), message, wParam, lParam);
}

void WindowLink::ServeIncoming() { server_.ServePending(); }

void WindowLink::WindowDestroyed(HWND window) { server_.Unpublish(HandleValue(window)); }

bool WindowLink::Queue(const LinkMessage& message) {
  const HWND window = MakeHandle<HWND>(message.target);
  // False tells the server the target is no live window here.
  if (!IsLocalWindow(window)) return false;
  if (observer_.arrived) observer_.arrived(message, LinkKind::Post);
  if (message.toFront) BringToFront(window);
  return PostFromOtherProcess(window, message.message, message.wParam, message.lParam);
}

LRESULT WindowLink::Deliver(const LinkMessage& message) {
  const HWND window = MakeHandle<HWND>(message.target);
  // A vanished target answers 0 without calling the observer.
  if (!IsLocalWindow(window)) return 0;
  if (observer_.arrived) observer_.arrived(message, LinkKind::Send);
  if (message.toFront) BringToFront(window);
  const LRESULT result = SendFromOtherProcess(window, message.message, message.wParam, message.lParam);
  if (observer_.answered) observer_.answered(message, result);
  return result;
}

bool WindowLink::Wait(std::optional<uint64_t> deadlineMs) {
  // Sends kept back during a post of this process are served at the next peek.
  if (server_.WaitPending(0)) return true;
  std::vector<pollfd> watched;
  for (int fd : server_.Descriptors()) watched.push_back({fd, POLLIN, 0});
  // Entries before linkCount are endpoints: they only wake the wait, and the next peek serves
  // them.
  const size_t linkCount = watched.size();
  for (const auto& [fd, onReadable] : watched_) watched.push_back({fd, POLLIN, 0});
  // With nothing to poll and no deadline, poll would block for good, so it answers false at once.
  if (watched.empty() && !deadlineMs) return false;

  Clock& clock = CurrentClock();
  int timeoutMs = -1;
  if (deadlineMs) {
    const uint64_t now = clock.NowMs();
    // Relative timeout capped at INT_MAX and 0 once past: deadline 1500 at now 1200 waits 300 ms.
    timeoutMs = *deadlineMs > now ? static_cast<int>(std::min<uint64_t>(*deadlineMs - now, INT_MAX)) : 0;
  }
  const int ready = poll(watched.data(), watched.size(), timeoutMs);
  if (ready == 0 && deadlineMs) clock.WaitUntil(*deadlineMs);  // a test's clock jumps there
  for (size_t i = linkCount; ready > 0 && i < watched.size(); ++i) {
    if (watched[i].revents == 0) continue;
    // The callback may unwatch descriptors, its own included.
    auto it = watched_.find(watched[i].fd);
    if (it == watched_.end()) continue;
    // Copied so the callback survives when it erases its own entry.
    const std::function<void()> onReadable = it->second;
    onReadable();
  }
  return true;
}

}  // namespace qv
