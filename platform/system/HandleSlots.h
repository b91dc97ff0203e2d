#pragma once
// Window handle numbers that are unique across the user's processes and never
// reused within a run: (slot << 16) | n, with the slot s (1 to 32767) held by
// the process for its life through an flock on "slot-<s>.lock" in the user's
// runtime folder, and n counting from 1 to 65535. A process that has used every
// n of its slot takes the next free slot and goes on there.
//
// Without a folder (SetHandleSlotFolder never called) the process counts its
// slots privately from 1: its handles are then unique within the process only,
// which is enough for a process that exchanges no windows with others.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class HandleSlots {
 public:
  // folder: where the slot lock files live; empty for process-private slots.
  explicit HandleSlots(std::string folder = {});
  ~HandleSlots();
  HandleSlots(const HandleSlots&) = delete;
  HandleSlots& operator=(const HandleSlots&) = delete;

  // Switches to slots locked in the folder; handles already given stay valid.
  void SetFolder(std::string folder);
  // The next handle number, or 0 when no slot can be taken.
  uint32_t Next();
  // True when the number lies in a slot of this process.
  bool Owns(uint32_t handle) const;

  static constexpr uint32_t kLastSlot = 32767;
  static constexpr uint32_t kLastNumber = 65535;

 private:
  enum class LockResult { Locked, Busy, Failed };
  // Takes the lowest free slot; false when none is free or the folder is unusable.
  bool TakeSlot();
  LockResult TryLock(uint32_t slot);

  std::string folder_;
  std::vector<int> lockFiles_;
  std::set<uint32_t> slots_;
  uint32_t slot_ = 0;
  uint32_t number_ = 0;
};

// Runs `clean` while holding slot `slot` of the folder, when no live process holds it:
// whatever the handles of that slot left behind is then stale, and no process can take
// the slot meanwhile. False without running it: the slot is held, or has no lock file.
bool WhileSlotIsFree(const std::string& folder, uint32_t slot, const std::function<void()>& clean);

// The process's window handle slots; call before the first window is made.
void SetHandleSlotFolder(std::string_view folder);
HandleSlots& WindowHandleSlots();

}  // namespace qv
