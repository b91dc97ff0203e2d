/*
 * Carries LinkClient calls to other processes. Each call builds a LinkRequest, writes it over one
 * connection to the target's endpoint, and polls for a fixed-size reply. While it waits, it also
 * polls and serves this process's own LinkServer listeners. Post and Send wait without a limit
 * through Call, while Probe waits at most kProbeWaitMs.
 */
#include "platform/hostlink/LinkClient.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace qv {
namespace {

// How long a probe waits for its answer. A dead receiver answers at once: its endpoint
// refuses the connection or closes it.
constexpr int kProbeWaitMs = 500;
// A reply is written whole; once its first byte is there the rest follows at once.
constexpr int kReplyReadMs = 1000;

// wParam and lParam are cast to 32-bit fields, so any higher bits are dropped. toFront becomes the
// kLinkToFront flag.
LinkRequest MessageRequest(LinkKind kind, uint32_t target, UINT message, WPARAM wParam, LPARAM lParam,
                           bool toFront) {
  LinkRequest request;
  request.kind = kind;
  request.target = target;
  request.message = message;
  request.wParam = static_cast<uint32_t>(wParam);
  request.lParam = static_cast<int32_t>(lParam);
  request.flags = toFront ? kLinkToFront : 0;
  return request;
}

}  // namespace

bool LinkClient::Post(uint32_t target, UINT message, WPARAM wParam, LPARAM lParam, bool toFront) {
  return Call(MessageRequest(LinkKind::Post, target, message, wParam, lParam, toFront)).status == LinkStatus::Queued;
}

LRESULT LinkClient::Send(uint32_t target, UINT message, WPARAM wParam, LPARAM lParam, bool toFront) {
  const LinkReply reply = Call(MessageRequest(LinkKind::Send, target, message, wParam, lParam, toFront));
  // Any status other than Queued yields 0.
  return reply.status == LinkStatus::Queued ? reply.result : 0;
}

bool LinkClient::Probe(uint32_t target) {
  LinkRequest request;
  request.kind = LinkKind::Probe;
  request.target = target;
  const std::optional<LinkReply> reply = Exchange(request, kProbeWaitMs);
  // No reply means the wait ran out with the connection still open, and that counts as alive. A
  // NoWindow or Refused reply gives false.
  return !reply || reply->status == LinkStatus::Queued;
}

// With -1 the nullopt branch is never taken, because it requires timeoutMs >= 0. The dereference
// therefore always finds a reply.
LinkReply LinkClient::Call(LinkRequest request) { return *Exchange(request, -1); }

std::optional<LinkReply> LinkClient::Exchange(LinkRequest request, int timeoutMs) {
  // A probe carries no message, so only posts and sends are checked.
  if (request.kind != LinkKind::Probe && !IsLinkMessage(request.message)) return LinkReply{LinkStatus::Refused, 0};
  const PathResult endpoint = EndpointPath(request.target);
  if (!endpoint) return LinkReply{LinkStatus::Refused, 0};
  request.sender = static_cast<uint32_t>(getpid());

  // Returned for connect, write, poll and read failures alike.
  const LinkReply closed{LinkStatus::NoWindow, 0};
  const LinkSocket connection = LinkSocket::Connect(endpoint.path);
  if (!connection || !connection.WriteAll(EncodeRequest(request))) return closed;

  const LinkServer::Scope serving =
      request.kind == LinkKind::Send ? LinkServer::Scope::Everything : LinkServer::Scope::PostsOnly;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (own_) own_->ServePending(serving);
    int wait = -1;
    if (timeoutMs >= 0) {
      // The remaining time is rounded up, so 0.4 ms left polls for 1 ms instead of returning early
      // as 0 would.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      wait = static_cast<int>(left);
    }
    // Slot 0 is the connection. Our own listeners follow, so that an incoming request also wakes
    // the poll and gets served at the top of the loop.
    std::vector<pollfd> watched{{connection.Fd(), POLLIN, 0}};
    if (own_)
      for (int fd : own_->Descriptors()) watched.push_back({fd, POLLIN, 0});
    const int ready = poll(watched.data(), watched.size(), wait);
    if (ready < 0 && errno != EINTR) return closed;
    // An interrupted or timed-out poll, or one where only our own listeners are ready, loops back.
    // A hang-up on the connection sets revents and then fails in ReadExact.
    if (ready <= 0 || watched[0].revents == 0) continue;
    std::array<uint8_t, kLinkReplySize> bytes;
    if (!connection.ReadExact(bytes, kReplyReadMs)) return closed;
    // A reply that does not decode is treated like a closed connection.
    return DecodeReply(bytes).value_or(closed);
  }
}

}  // namespace qv
