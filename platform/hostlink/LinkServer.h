#pragma once
// The endpoints of this process's published windows and the serving of what other
// processes send to them. Nothing is served by itself: the user-interface thread calls
// ServePending whenever it gets or peeks messages, and waits with WaitPending, so every
// handler runs on that thread. A call of this process that waits for its own answer
// (LinkClient) keeps serving too, which is what keeps two processes calling each other
// from blocking one another.

#include <sys/types.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostlink/LinkSocket.h"
#include "platform/hostlink/LinkWire.h"
#include "platform/system/Path.h"

namespace qv {

// A message from another process, as the handlers get it.
struct LinkMessage {
  uint32_t target = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool toFront = false;
  uint32_t senderPid = 0;
};

// Who is at the other end of a connection.
struct PeerIdentity {
  uid_t uid = 0;
  pid_t pid = 0;
};
using CredentialSource = std::function<std::optional<PeerIdentity>(int socket)>;

// The kernel's word on a connection (SO_PEERCRED).
std::optional<PeerIdentity> SocketPeer(int socket);

class LinkServer {
 public:
  // Queues a posted message (bringing the target to the front first when asked); false
  // when the target is no live window of this process.
  using PostHandler = std::function<bool(const LinkMessage&)>;
  // Delivers a sent message and answers its result.
  using SendHandler = std::function<LRESULT(const LinkMessage&)>;

  LinkServer(PostHandler post, SendHandler send, CredentialSource credentials = SocketPeer);
  ~LinkServer();
  LinkServer(const LinkServer&) = delete;
  LinkServer& operator=(const LinkServer&) = delete;

  // Listens for the window on its endpoint, replacing a stale socket of the same name.
  // The endpoint's path, or why the window cannot be reached from outside.
  PathResult Publish(uint32_t handle);
  // Closes and removes the window's endpoint; calls waiting on it answer "no window".
  void Unpublish(uint32_t handle);

  // PostsOnly serves posts and probes and keeps sends for the next full serve: a waiting
  // post runs no handler code of this process, as PostMessage does not.
  enum class Scope { Everything, PostsOnly };
  // Serves every call that is waiting now, without blocking on new ones.
  void ServePending(Scope scope = Scope::Everything);
  // Waits until a call waits to be served or the time is up (-1: no limit); true when one
  // waits.
  bool WaitPending(int timeoutMs);
  // The listening sockets, to watch for reading together with other sources.
  std::vector<int> Descriptors() const;

 private:
  struct Endpoint {
    LinkSocket listener;
    std::string path;
  };
  struct SentCall {
    LinkSocket connection;
    LinkMessage message;
  };

  void ServeConnection(LinkSocket connection, uint32_t handle, Scope scope);
  void AnswerSend(const SentCall& call);

  PostHandler post_;
  SendHandler send_;
  CredentialSource credentials_;
  std::map<uint32_t, Endpoint> endpoints_;
  std::deque<SentCall> keptSends_;
};

}  // namespace qv
