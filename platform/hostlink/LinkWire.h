#pragma once
// What travels between the processes of one user: where a window's endpoint lives, and
// the bytes of one call. One connection carries one request and its reply, both
// little-endian 32-bit fields:
//
//   request (28 bytes): kind, target, message, wParam, lParam, flags, sender
//   reply    (8 bytes): status, result
//
// The sender is the calling process's id; the receiver checks it against the peer
// credentials of the connection. wParam and lParam cross as their low 32 bits, as between
// 32-bit programs; wParam arrives zero-extended, lParam and the result sign-extended.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/system/Path.h"
#include "platform/runtime/WinTypes.h"

namespace qv {

enum class LinkKind : uint32_t { Post = 1, Send = 2, Probe = 3 };

// Queued stands for every accepted call: a post queued, a send answered, a probe seen.
enum class LinkStatus : uint32_t { Queued = 1, NoWindow = 2, Refused = 3 };

inline constexpr uint32_t kLinkToFront = 1;  // flags bit 0: bring the target to the front first

struct LinkRequest {
  LinkKind kind = LinkKind::Post;
  uint32_t target = 0;
  uint32_t message = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
  uint32_t flags = 0;
  uint32_t sender = 0;
};

struct LinkReply {
  LinkStatus status = LinkStatus::NoWindow;
  int32_t result = 0;
};

inline constexpr size_t kLinkRequestSize = 28;
inline constexpr size_t kLinkReplySize = 8;

std::array<uint8_t, kLinkRequestSize> EncodeRequest(const LinkRequest& request);
// Nothing for an unknown kind or flag bit.
std::optional<LinkRequest> DecodeRequest(std::span<const uint8_t, kLinkRequestSize> bytes);

std::array<uint8_t, kLinkReplySize> EncodeReply(const LinkReply& reply);
// Nothing for an unknown status.
std::optional<LinkReply> DecodeReply(std::span<const uint8_t, kLinkReplySize> bytes);

// Only the program's own numbered messages cross: registered messages and the system's
// messages carry addresses or act on the window itself.
constexpr bool IsLinkMessage(uint32_t message) { return message >= 0x400 && message <= 0x7FFF; }

// The local path of a window's endpoint: "w<handle>" in the checked runtime folder.
PathResult EndpointPath(uint32_t handle);

// Removes the endpoints that processes which ended left in the runtime folder: the user's
// own sockets of handles whose slot no live process holds. Answers their paths.
std::vector<std::string> RemoveStaleEndpoints();

}  // namespace qv
