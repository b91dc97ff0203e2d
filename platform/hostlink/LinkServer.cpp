#include "platform/hostlink/LinkServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/CodePage.h"

namespace qv {
namespace {

// How long a connection may take to deliver its request once it is accepted. The peer
// is a process of the same user that wrote the request right after connecting; the
// limit only keeps a stalled one from holding up the user-interface thread.
constexpr int kRequestWaitMs = 1000;

std::string SystemErrorText() { return Utf8ToCp1252(std::strerror(errno)); }

LinkMessage MessageOf(const LinkRequest& request) {
  return {request.target,
          request.message,
          static_cast<WPARAM>(request.wParam),
          static_cast<LPARAM>(request.lParam),
          (request.flags & kLinkToFront) != 0,
          request.sender};
}

// Only a process of this user that names itself truly, with one of the program's own
// messages; a probe carries none.
bool Admits(const std::optional<PeerIdentity>& peer, const LinkRequest& request) {
  if (!peer || peer->uid != geteuid() || request.sender != static_cast<uint32_t>(peer->pid)) return false;
  return request.kind == LinkKind::Probe || IsLinkMessage(request.message);
}

}  // namespace

std::optional<PeerIdentity> SocketPeer(int socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
  return PeerIdentity{credentials.uid, credentials.pid};
}

LinkServer::LinkServer(PostHandler post, SendHandler send, CredentialSource credentials)
    : post_(std::move(post)), send_(std::move(send)), credentials_(std::move(credentials)) {}

LinkServer::~LinkServer() {
  while (!endpoints_.empty()) Unpublish(endpoints_.begin()->first);
}

PathResult LinkServer::Publish(uint32_t handle) {
  if (auto it = endpoints_.find(handle); it != endpoints_.end()) return {it->second.path, {}};
  PathResult endpoint = EndpointPath(handle);
  if (!endpoint) return endpoint;
  const std::string local = Cp1252ToUtf8(endpoint.path);
  // Handles are never reused, so a socket of the same name was left by a process that
  // ended without removing it.
  struct stat st;
  if (lstat(local.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return {{}, "Der Endpunkt " + endpoint.path + " ist belegt."};
    unlink(local.c_str());
  }
  LinkSocket listener = LinkSocket::Listen(endpoint.path);
  if (!listener) return {{}, "Der Endpunkt " + endpoint.path + " kann nicht angelegt werden: " + SystemErrorText()};
  endpoints_.emplace(handle, Endpoint{std::move(listener), endpoint.path});
  return endpoint;
}

void LinkServer::Unpublish(uint32_t handle) {
  auto it = endpoints_.find(handle);
  if (it == endpoints_.end()) return;
  unlink(Cp1252ToUtf8(it->second.path).c_str());
  endpoints_.erase(it);
}

void LinkServer::ServePending(Scope scope) {
  if (scope == Scope::Everything) {
    while (!keptSends_.empty()) {
      SentCall call = std::move(keptSends_.front());
      keptSends_.pop_front();
      AnswerSend(call);
    }
  }
  // Handlers may publish and unpublish windows, so each endpoint is looked up again
  // before every connection.
  std::vector<uint32_t> handles;
  for (const auto& [handle, endpoint] : endpoints_) handles.push_back(handle);
  for (uint32_t handle : handles) {
    for (;;) {
      auto it = endpoints_.find(handle);
      if (it == endpoints_.end()) break;
      LinkSocket connection = it->second.listener.Accept();
      if (!connection) break;
      ServeConnection(std::move(connection), handle, scope);
    }
  }
}

void LinkServer::ServeConnection(LinkSocket connection, uint32_t handle, Scope scope) {
  std::array<uint8_t, kLinkRequestSize> bytes;
  if (!connection.ReadExact(bytes, kRequestWaitMs)) return;
  const std::optional<LinkRequest> request = DecodeRequest(bytes);
  LinkReply reply{LinkStatus::Refused, 0};
  if (request && Admits(credentials_(connection.Fd()), *request)) {
    const LinkMessage message = MessageOf(*request);
    if (request->target != handle) {
      reply.status = LinkStatus::NoWindow;
    } else if (request->kind == LinkKind::Probe) {
      reply.status = LinkStatus::Queued;
    } else if (request->kind == LinkKind::Post) {
      reply.status = post_(message) ? LinkStatus::Queued : LinkStatus::NoWindow;
    } else if (scope == Scope::PostsOnly) {
      keptSends_.push_back({std::move(connection), message});
      return;
    } else {
      AnswerSend({std::move(connection), message});
      return;
    }
  }
  connection.WriteAll(EncodeReply(reply));
}

void LinkServer::AnswerSend(const SentCall& call) {
  const LRESULT result = send_(call.message);
  call.connection.WriteAll(EncodeReply({LinkStatus::Queued, static_cast<int32_t>(result)}));
}

bool LinkServer::WaitPending(int timeoutMs) {
  if (!keptSends_.empty()) return true;
  std::vector<pollfd> watched;
  for (int fd : Descriptors()) watched.push_back({fd, POLLIN, 0});
  return poll(watched.data(), watched.size(), timeoutMs) > 0;
}

std::vector<int> LinkServer::Descriptors() const {
  std::vector<int> fds;
  for (const auto& [handle, endpoint] : endpoints_) fds.push_back(endpoint.listener.Fd());
  return fds;
}

}  // namespace qv
