#pragma once
// Calls to windows of other processes of the user. Every call opens one connection to the
// target's endpoint and waits for its reply; meanwhile it keeps serving this process's own
// endpoints (a post and a probe serve posts only, a send everything), so that processes
// calling each other never wait for one another.

#include <optional>

#include "platform/hostlink/LinkServer.h"
#include "platform/hostlink/LinkWire.h"

namespace qv {

class LinkClient {
 public:
  // own: this process's endpoints, served while a call waits; null when it has none.
  explicit LinkClient(LinkServer* own = nullptr) : own_(own) {}

  // Returns once the target has queued the message; false when the window is missing,
  // the call is refused or the message may not cross.
  bool Post(uint32_t target, UINT message, WPARAM wParam, LPARAM lParam, bool toFront = false);
  // The target's result; 0 when the window is missing, the call is refused, the message may
  // not cross, or the connection closes without an answer.
  LRESULT Send(uint32_t target, UINT message, WPARAM wParam, LPARAM lParam, bool toFront = false);
  // Whether the target's endpoint is alive: true while a process listens on it and has not
  // refused. A receiver that is busy beyond a short wait still counts as alive.
  bool Probe(uint32_t target);

  // One call as it stands; the sender is filled in. A message that may not cross and an
  // unusable runtime folder are refused here; a missing endpoint or a connection closed
  // without an answer gives "no window".
  LinkReply Call(LinkRequest request);

 private:
  // The reply, or nothing when timeoutMs (-1: no limit) passed while the connection stayed
  // open.
  std::optional<LinkReply> Exchange(LinkRequest request, int timeoutMs);

  LinkServer* own_;
};

}  // namespace qv
