/*
 * Hands out handle numbers as (slot << 16) | n and takes slots lazily. The first Next, a Next
 * after 65535 numbers, or one after SetFolder takes the lowest slot this process does not hold
 * yet. With a folder, the slot is claimed by an exclusive non-blocking flock on its lock file, and
 * the descriptor stays open in lockFiles_ until destruction. Without a folder, slots are only
 * counted.
 */
#include "platform/system/HandleSlots.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace qv {
namespace {

std::string SlotLockPath(const std::string& folder, uint32_t slot) {
  return folder + "/slot-" + std::to_string(slot) + ".lock";
}

}  // namespace

HandleSlots::HandleSlots(std::string folder) : folder_(std::move(folder)) {}

HandleSlots::~HandleSlots() {
  for (int fd : lockFiles_) close(fd);
}

void HandleSlots::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  slot_ = 0;  // the next handle takes a locked slot
}

uint32_t HandleSlots::Next() {
  if (slot_ == 0 || number_ == kLastNumber) {
    if (!TakeSlot()) return 0;
  }
  ++number_;
  // Example: the first handle in slot 3 is (3 << 16) | 1 = 196609.
  return (slot_ << 16) | number_;
}

bool HandleSlots::Owns(uint32_t handle) const { return slots_.count(handle >> 16) != 0; }

bool HandleSlots::TakeSlot() {
  for (uint32_t slot = 1; slot <= kLastSlot; ++slot) {
    if (slots_.count(slot)) continue;
    if (!folder_.empty()) {
      const LockResult result = TryLock(slot);
      if (result == LockResult::Failed) return false;
      if (result == LockResult::Busy) continue;
    }
    slots_.insert(slot);
    slot_ = slot;
    number_ = 0;
    return true;
  }
  return false;
}

HandleSlots::LockResult HandleSlots::TryLock(uint32_t slot) {
  const int fd = open(SlotLockPath(folder_, slot).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return LockResult::Failed;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK means another process holds the slot. Any other failure stops the whole
    // search.
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? LockResult::Busy : LockResult::Failed;
  }
  lockFiles_.push_back(fd);
  return LockResult::Locked;
}

bool WhileSlotIsFree(const std::string& folder, uint32_t slot, const std::function<void()>& clean) {
  // The file is opened without O_CREAT, so a slot that never had a lock file answers false.
  // Closing the descriptor after clean has run releases the lock.
  const int fd = open(SlotLockPath(folder, slot).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (free) clean();
  close(fd);
  return free;
}

HandleSlots& WindowHandleSlots() {
  static HandleSlots slots;
  return slots;
}

void SetHandleSlotFolder(std::string_view folder) { WindowHandleSlots().SetFolder(std::string(folder)); }

}  // namespace qv
