#pragma once
// The kernel's time: tick count, timers, message times and sleeping all read one
// clock, which tests replace by a manual clock that only moves when told to.

#include <cstdint>

#include "platform/runtime/WinTypes.h"

namespace qv {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start.
  virtual uint64_t NowMs() = 0;
  // Returns once NowMs() has reached the time.
  virtual void WaitUntil(uint64_t ms) = 0;
};

// Moves only by Advance, or by waiting, which jumps to the time waited for.
class ManualClock : public Clock {
 public:
  explicit ManualClock(uint64_t start = 1000) : now_(start) {}
  uint64_t NowMs() override { return now_; }
  void WaitUntil(uint64_t ms) override {
    if (ms > now_) now_ = ms;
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
