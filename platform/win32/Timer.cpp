/*
 * Keeps the kernel's timers in the order they were set. Message retrieval polls NextTimerMessage,
 * which builds a WM_TIMER for the earliest due timer its filter accepts and then reschedules that
 * timer. NextTimerDue tells a waiting loop when the next timer falls due.
 */
#include "platform/win32/Timer.h"

#include <algorithm>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

namespace {

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  // Absolute time on the kernel clock, in milliseconds.
  uint64_t due = 0;
};

struct TimerTable {
  std::vector<Timer> timers;  // in the order they were set
  UINT_PTR nextThreadTimerId = 1;
};

TimerTable& Table() {
  return qv::TheKernel().Part<TimerTable>();
}

Timer* Find(HWND window, UINT_PTR id) {
  for (Timer& timer : Table().timers)
    if (timer.window == window && timer.id == id) return &timer;
  return nullptr;
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (window && !qv::detail::FindWindowRecord(window)) return 0;
  // For example, an elapse of 0 or 5 becomes 10.
  const UINT elapse = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  const uint64_t due = qv::CurrentClock().NowMs() + elapse;
  TimerTable& table = Table();
  // A windowless timer whose id is unknown gets a fresh id from the counter; a known one is
  // restarted.
  if (!window && !Find(nullptr, id)) id = table.nextThreadTimerId++;
  if (Timer* timer = Find(window, id)) {
    timer->elapse = elapse;
    timer->proc = proc;
    timer->due = due;
  } else {
    table.timers.push_back({window, id, elapse, proc, due});
  }
  // A window timer with id 0 answers 1, since 0 means failure.
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  std::vector<Timer>& timers = Table().timers;
  const auto removed =
      std::erase_if(timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
  // Runs whether or not a timer was found; the result reports only the removal.
  qv::detail::PurgePostedTimer(window, id);
  return removed ? TRUE : FALSE;
}

namespace qv::detail {

std::optional<MSG> NextTimerMessage(const MessageFilter& filter) {
  const uint64_t now = CurrentClock().NowMs();
  Timer* first = nullptr;
  // Strict < keeps the earlier-set timer on a tie.
  for (Timer& timer : Table().timers)
    if (timer.due <= now && filter.Takes(timer.window, WM_TIMER) && (!first || timer.due < first->due))
      first = &timer;
  if (!first) return std::nullopt;
  MSG msg;
  msg.hwnd = first->window;
  msg.message = WM_TIMER;
  msg.wParam = first->id;
  msg.lParam = reinterpret_cast<LPARAM>(first->proc);
  // Rescheduled from now, not from the old due time, so lateness gives one message: with elapse
  // 100 and due 1000, a retrieval at 1350 makes the next due time 1450.
  first->due = now + first->elapse;
  return msg;
}

std::optional<uint64_t> NextTimerDue() {
  std::optional<uint64_t> due;
  // Ignores any filter; the answer is nullopt when no timer is set.
  for (const Timer& timer : Table().timers)
    if (!due || timer.due < *due) due = timer.due;
  return due;
}

TIMERPROC TimerProcOf(HWND window, UINT_PTR id) {
  const Timer* timer = Find(window, id);
  return timer ? timer->proc : nullptr;
}

void KillWindowTimers(HWND window) {
  std::erase_if(Table().timers, [&](const Timer& timer) { return timer.window == window; });
}

}  // namespace qv::detail
