/*
 * Answers time queries from whichever Clock is installed, falling back to a SystemClock on the
 * steady clock, and builds GetTickCount, GetTickCount64 and Sleep on top of it, so a test that
 * installs a ManualClock also steers these.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <thread>

namespace qv {

namespace {

class SystemClock : public Clock {
 public:
  uint64_t NowMs() override {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void WaitUntil(uint64_t ms) override {
    const uint64_t now = NowMs();
    // A time already reached returns at once, which also keeps ms - now from wrapping below zero.
    if (ms > now) std::this_thread::sleep_for(std::chrono::milliseconds(ms - now));
  }
  void WaitUntilNotified(uint64_t ms, std::condition_variable& changed, std::unique_lock<std::mutex>& lock) override {
    const uint64_t now = NowMs();
    if (ms > now) changed.wait_for(lock, std::chrono::milliseconds(ms - now));
  }
};

Clock*& InstalledClock() {
  static Clock* clock = nullptr;
  return clock;
}

}  // namespace

void SetClock(Clock* clock) { InstalledClock() = clock; }

Clock& CurrentClock() {
  static SystemClock system;
  Clock* installed = InstalledClock();
  return installed ? *installed : system;
}

}  // namespace qv

// Only the low 32 bits are kept, so the count wraps every 2^32 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(qv::CurrentClock().NowMs()); }

ULONGLONG GetTickCount64() { return qv::CurrentClock().NowMs(); }

void Sleep(DWORD ms) {
  qv::Clock& clock = qv::CurrentClock();
  // Under a ManualClock this moves the clock forward instead of sleeping.
  clock.WaitUntil(clock.NowMs() + ms);
}
