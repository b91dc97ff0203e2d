#include "platform/hostlink/LinkWire.h"

#include <string>

#include "platform/system/SystemInfo.h"

namespace qv {
namespace {

void Put32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
  return value;
}

bool IsKind(uint32_t value) { return value >= 1 && value <= 3; }
bool IsStatus(uint32_t value) { return value >= 1 && value <= 3; }

}  // namespace

std::array<uint8_t, kLinkRequestSize> EncodeRequest(const LinkRequest& request) {
  std::array<uint8_t, kLinkRequestSize> bytes{};
  const uint32_t fields[] = {static_cast<uint32_t>(request.kind), request.target, request.message, request.wParam,
                             static_cast<uint32_t>(request.lParam), request.flags, request.sender};
  for (size_t i = 0; i < std::size(fields); ++i) Put32(&bytes[4 * i], fields[i]);
  return bytes;
}

std::optional<LinkRequest> DecodeRequest(std::span<const uint8_t, kLinkRequestSize> bytes) {
  const uint32_t kind = Get32(&bytes[0]);
  const uint32_t flags = Get32(&bytes[20]);
  if (!IsKind(kind) || (flags & ~kLinkToFront) != 0) return std::nullopt;
  return LinkRequest{static_cast<LinkKind>(kind), Get32(&bytes[4]), Get32(&bytes[8]), Get32(&bytes[12]),
                     static_cast<int32_t>(Get32(&bytes[16])), flags, Get32(&bytes[24])};
}

std::array<uint8_t, kLinkReplySize> EncodeReply(const LinkReply& reply) {
  std::array<uint8_t, kLinkReplySize> bytes{};
  Put32(&bytes[0], static_cast<uint32_t>(reply.status));
  Put32(&bytes[4], static_cast<uint32_t>(reply.result));
  return bytes;
}

std::optional<LinkReply> DecodeReply(std::span<const uint8_t, kLinkReplySize> bytes) {
  const uint32_t status = Get32(&bytes[0]);
  if (!IsStatus(status)) return std::nullopt;
  return LinkReply{static_cast<LinkStatus>(status), static_cast<int32_t>(Get32(&bytes[4]))};
}

PathResult EndpointPath(uint32_t handle) {
  PathResult folder = RuntimeFolder();
  if (!folder) return folder;
  return {JoinPath(folder.path, "w" + std::to_string(handle)), {}};
}

}  // namespace qv
