#pragma once
// The kernel's time: tick count, timers, message times and sleeping all read one
// clock, which tests replace by a manual clock that only moves when told to.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/runtime/WinTypes.h"

namespace qv {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start.
  virtual uint64_t NowMs() = 0;
  // Returns once NowMs() has reached the time.
  virtual void WaitUntil(uint64_t ms) = 0;
  // Waits on `changed` (the caller holds `lock`) until NowMs() reaches the time or another
  // thread notifies it; the caller looks at what it waits for again afterwards.
  virtual void WaitUntilNotified(uint64_t ms, std::condition_variable& changed, std::unique_lock<std::mutex>& lock) = 0;
};

// Moves only by Advance, or by waiting, which jumps to the time waited for.
class ManualClock : public Clock {
 public:
  explicit ManualClock(uint64_t start = 1000) : now_(start) {}
  uint64_t NowMs() override { return now_; }
  void WaitUntil(uint64_t ms) override {
    if (ms > now_) now_ = ms;
  }
  // A wait that no other thread notifies within a real millisecond jumps to its time, so
  // a test waits for another thread no longer than that.
  void WaitUntilNotified(uint64_t ms, std::condition_variable& changed, std::unique_lock<std::mutex>& lock) override {
    if (changed.wait_for(lock, std::chrono::milliseconds(1)) == std::cv_status::timeout) WaitUntil(ms);
  }
  void Advance(uint64_t ms) { now_ += ms; }

 private:
  uint64_t now_;
};

// Installs the clock (null: the system's monotonic clock). It must outlive its use.
void SetClock(Clock* clock);
Clock& CurrentClock();

}  // namespace qv

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD ms);
