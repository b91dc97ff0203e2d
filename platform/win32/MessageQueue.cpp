// The thread's message queue: SendMessage, PostMessage, retrieval and dispatch.

#include <algorithm>
#include <deque>

#include "platform/system/Clock.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/ExternalMessages.h"
#include "platform/win32/Input.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ThreadPostBox.h"
#include "platform/win32/Timer.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

using qv::detail::FindWindowRecord;

namespace {

// The queue state, one per kernel through Part: posted messages in order, a pending quit and its
// code, the time and position of the last removed message, and the outside waiter and peek hook.
struct QueueState {
  std::deque<MSG> posted;
  bool quit = false;
  int exitCode = 0;
  DWORD lastTime = 0;
  POINT lastPosition;
  qv::MessageWaiter waiter;
  std::function<void()> peekHook;
};

QueueState& Queue() {
  return qv::TheKernel().Part<QueueState>();
}

// Time and cursor are taken when the message is made, so a posted message carries its posting
// time, not its retrieval time.
MSG Stamped(MSG msg) {
  msg.time = GetTickCount();
  msg.pt = qv::detail::CursorPosition();
  return msg;
}

// Looks in a fixed order: the first matching posted message, then a pending quit, input, paint and
// timer; the first found wins.
std::optional<MSG> Retrieve(const qv::detail::MessageFilter& filter, bool remove) {
  QueueState& queue = Queue();
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!filter.Takes(it->hwnd, it->message)) continue;
    // Copied before erase, which invalidates the iterator.
    const MSG msg = *it;
    if (remove) queue.posted.erase(it);
    return msg;
  }
  // A quit waits behind every matching posted message; a peek without PM_REMOVE leaves the flag
  // set, so a later GetMessage still sees it.
  if (queue.quit) {
    if (remove) queue.quit = false;
    MSG msg;
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(queue.exitCode);
    return Stamped(msg);
  }
  if (auto input = qv::detail::NextInputMessage(filter, remove)) return input;
  // Paint is never queued, so it is not removed; it comes back while the window keeps an invalid
  // area.
  if (auto paint = qv::detail::NextPaintMessage(filter)) return Stamped(*paint);
  if (auto timer = qv::detail::NextTimerMessage(filter)) {
    // A timer's message once seen stays in the queue as if posted, before what is posted later.
    const MSG msg = Stamped(*timer);
    if (!remove) queue.posted.push_back(msg);
    return msg;
  }
  return std::nullopt;
}

// Nothing can be retrieved: wait for outside input or the next timer. When
// neither can come, waiting would never end, so the loop is told to quit.
void WaitForMessage() {
  QueueState& queue = Queue();
  const std::optional<uint64_t> due = qv::detail::NextTimerDue();
  // The waiter gets the next timer as its deadline; true means it waited, so the caller can peek
  // again.
  if (queue.waiter && queue.waiter(due)) return;
  if (due) {
    qv::CurrentClock().WaitUntil(*due);
    return;
  }
  qv::BlockingCall call;
  call.kind = "WaitMessage";
  call.text = "no message can arrive";
  // The default answer is recorded as a blocking call, and the posted quit with code 0 makes the
  // waiting GetMessage return FALSE.
  qv::RecordDefaultAnswer(call);
  PostQuitMessage(0);
}

bool Posted(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  Queue().posted.push_back(Stamped(msg));
  return true;
}

}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A local window gets its procedure called directly; otherwise a remote route takes the message
  // unless the message is registered, and anything else answers 0.
  if (const qv::detail::WindowRecord* record = FindWindowRecord(window))
    return CallWindowProc(record->proc, window, message, wParam, lParam);
  if (qv::RemoteWindows* remote = qv::detail::RouteTo(window); remote && !qv::IsRegisteredMessage(message))
    return remote->Send(window, message, wParam, lParam);
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window posts for the thread, and a local window posts to this queue; only other windows
  // go through a remote route.
  if (!window || FindWindowRecord(window)) return Posted(window, message, wParam, lParam);
  if (qv::RemoteWindows* remote = qv::detail::RouteTo(window); remote && !qv::IsRegisteredMessage(message))
    return remote->Post(window, message, wParam, lParam);
  return FALSE;
}

void PostQuitMessage(int exitCode) {
  Queue().quit = true;
  Queue().exitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  // Remote input, sends from other threads, posts from other threads to windows that still exist
  // and the peek hook are all taken in before retrieval, so this same peek can find what they add.
  if (qv::RemoteWindows* remote = qv::detail::InstalledRoute()) remote->ServeIncoming();
  const std::shared_ptr<qv::ThreadPostBox> box = qv::CurrentThreadPostBox();
  box->DeliverSent();
  for (const MSG& posted : box->Take())
    if (FindWindowRecord(posted.hwnd)) Posted(posted.hwnd, posted.message, posted.wParam, posted.lParam);
  if (Queue().peekHook) Queue().peekHook();
  const std::optional<MSG> found = Retrieve({window, filterMin, filterMax}, (removeFlags & PM_REMOVE) != 0);
  if (!found) return FALSE;
  // Only a removing peek updates what GetMessageTime and GetMessagePos report.
  if (removeFlags & PM_REMOVE) {
    Queue().lastTime = found->time;
    Queue().lastPosition = found->pt;
  }
  if (msg) *msg = *found;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  MSG found;
  while (!PeekMessage(&found, window, filterMin, filterMax, PM_REMOVE)) WaitForMessage();
  if (msg) *msg = found;
  return found.message != WM_QUIT;
}

BOOL WaitMessage() {
  // Answers TRUE after at most one wait, whether or not a message has come.
  if (!PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE)) WaitForMessage();
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a procedure never reaches the window procedure; its procedure is called only if
  // it matches the one stored for that window and id, and the answer is always 0.
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure the timer was set with is called, never an address from a message.
    if (TIMERPROC proc = qv::detail::TimerProcOf(msg->hwnd, msg->wParam);
        proc && reinterpret_cast<LPARAM>(proc) == msg->lParam)
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return msg->hwnd ? SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

DWORD GetMessageTime() { return Queue().lastTime; }

DWORD GetMessagePos() {
  const POINT at = Queue().lastPosition;
  // x goes in the low word and y in the high word, each cut to 16 bits.
  return MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

namespace qv {

void SetMessageWaiter(MessageWaiter waiter) { Queue().waiter = std::move(waiter); }

void SetPeekHook(std::function<void()> hook) { Queue().peekHook = std::move(hook); }

// False at once when the deadline has passed and true at once when a message is there. Otherwise
// it waits until the earlier of the next timer and the deadline, through the waiter or else the
// clock. With deadline 1000 and a timer due at 600 it waits until 600 and answers true.
bool WaitMessageUntil(uint64_t deadlineMs) {
  Clock& clock = CurrentClock();
  if (clock.NowMs() >= deadlineMs) return false;
  if (PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE)) return true;
  const std::optional<uint64_t> timer = detail::NextTimerDue();
  const uint64_t due = timer ? std::min(*timer, deadlineMs) : deadlineMs;
  QueueState& queue = Queue();
  if (!queue.waiter || !queue.waiter(due)) clock.WaitUntil(due);
  return clock.NowMs() < deadlineMs;
}

namespace detail {

void PurgePostedMessages(HWND window) {
  std::deque<MSG>& posted = Queue().posted;
  // Drops every posted message addressed to the window, including kept timer messages.
  std::erase_if(posted, [&](const MSG& msg) { return msg.hwnd == window; });
}

void PurgePostedTimer(HWND window, UINT_PTR id) {
  // Drops only the kept copies of that one timer's messages.
  std::erase_if(Queue().posted,
                [&](const MSG& msg) { return msg.hwnd == window && msg.message == WM_TIMER && msg.wParam == id; });
}

}  // namespace detail

}  // namespace qv
