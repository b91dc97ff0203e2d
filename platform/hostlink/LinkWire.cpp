/*
 * Turns one link call into bytes and back, and manages the "w<handle>" socket files in the runtime
 * folder. Every field is a little-endian 32-bit word at a fixed offset, and decoding drops any
 * request or reply whose kind, status or flag bits lie outside the known values.
 * RemoveStaleEndpoints scans the folder and unlinks just those sockets of the current user whose
 * handle slot WhileSlotIsFree finds free.
 */
#include "platform/hostlink/LinkWire.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/runtime/CodePage.h"
#include "platform/system/HandleSlots.h"
#include "platform/system/SystemInfo.h"

namespace qv {
namespace {

void Put32(uint8_t* out, uint32_t value) {
  // Byte i holds bits 8*i to 8*i+7, so 0x01020304 becomes 04 03 02 01 on any host.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
  return value;
}

// These ranges mirror LinkKind and LinkStatus; a new enumerator needs them widened, or its calls
// are dropped.
bool IsKind(uint32_t value) { return value >= 1 && value <= 3; }
bool IsStatus(uint32_t value) { return value >= 1 && value <= 3; }

}  // namespace

std::array<uint8_t, kLinkRequestSize> EncodeRequest(const LinkRequest& request) {
  std::array<uint8_t, kLinkRequestSize> bytes{};
  // The array order fixes the offsets DecodeRequest reads: kind 0, target 4, message 8, wParam 12,
  // lParam 16, flags 20, sender 24. lParam -7 crosses as 0xFFFFFFF9 and decodes back to -7.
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

std::vector<std::string> RemoveStaleEndpoints() {
  std::vector<std::string> removed;
  const PathResult folder = RuntimeFolder();
  if (!folder) return removed;
  const std::string local = Cp1252ToUtf8(folder.path);
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(local.c_str()), closedir);
  if (!entries) return removed;
  while (const dirent* entry = readdir(entries.get())) {
    const std::string_view name = entry->d_name;
    // At most ten digits after the "w", so stoull cannot overflow; ten digits can still exceed 32
    // bits, as in "w9999999999", which the check below skips.
    if (name.size() < 2 || name.size() > 11 || name[0] != 'w' ||
        name.find_first_not_of("0123456789", 1) != std::string_view::npos)
      continue;
    const uint64_t handle = std::stoull(std::string(name.substr(1)));
    const std::string path = local + "/" + std::string(name);
    struct stat info {};
    // lstat does not follow a symbolic link, so a link fails S_ISSOCK and stays; sockets of other
    // users are never touched.
    if (handle > UINT32_MAX || lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != geteuid())
      continue;
    // The slot's lock file lies in the folder as the window link named it.
    WhileSlotIsFree(folder.path, static_cast<uint32_t>(handle >> 16), [&] {
      if (unlink(path.c_str()) == 0) removed.push_back(Utf8ToCp1252(path));
    });
  }
  return removed;
}

}  // namespace qv
