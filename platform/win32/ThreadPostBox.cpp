/*
 * Lets other threads hand messages to the box's owning thread: Post appends to a list the owner
 * drains with Take, while Send queues a pointer to a record on its own stack and blocks until
 * DeliverSent or Close marks it done. One mutex guards all shared state, and the wake callback is
 * copied under it but called outside it.
 */
#include "platform/win32/ThreadPostBox.h"

#include <utility>

#include "platform/win32/Message.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

namespace qv {

namespace {

MSG MakeMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return msg;
}

// Held as a kernel part. The box is shared, so threads that took it keep a live object, and the
// destructor closes it so blocked senders return 0.
struct PostBoxState {
  std::shared_ptr<ThreadPostBox> box = std::make_shared<ThreadPostBox>();
  PostBoxState() = default;
  PostBoxState(const PostBoxState&) = delete;
  PostBoxState& operator=(const PostBoxState&) = delete;
  ~PostBoxState() { box->Close(); }
};

}  // namespace

void ThreadPostBox::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::function<void()> wake;
  {
    const std::lock_guard guard(lock_);
    posted_.push_back(MakeMsg(window, message, wParam, lParam));
    wake = wake_;
  }
  if (wake) wake();
}

LRESULT ThreadPostBox::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the owner delivers sent messages, so the owner waiting here would never end.
  if (std::this_thread::get_id() == owner_) return ::SendMessage(window, message, wParam, lParam);
  Sent sent{MakeMsg(window, message, wParam, lParam)};
  std::function<void()> wake;
  {
    const std::lock_guard guard(lock_);
    if (closed_) return 0;
    // The pointer stays valid because this call does not return until done is set.
    sent_.push_back(&sent);
    wake = wake_;
  }
  if (wake) wake();
  std::unique_lock guard(lock_);
  delivered_.wait(guard, [&] { return sent.done; });
  return sent.result;
}

std::function<void()> ThreadPostBox::SetWake(std::function<void()> wake) {
  const std::lock_guard guard(lock_);
  return std::exchange(wake_, std::move(wake));
}

std::vector<MSG> ThreadPostBox::Take() {
  const std::lock_guard guard(lock_);
  return std::exchange(posted_, {});
}

void ThreadPostBox::DeliverSent() {
  for (;;) {
    Sent* sent = nullptr;
    {
      const std::lock_guard guard(lock_);
      if (sent_.empty()) return;
      sent = sent_.front();
      sent_.pop_front();
    }
    const MSG& msg = sent->msg;
    // The lock is not held across SendMessage, so the handler may post or send again without
    // deadlock.
    const LRESULT result =
        detail::FindWindowRecord(msg.hwnd) ? ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
    {
      const std::lock_guard guard(lock_);
      sent->result = result;
      sent->done = true;
    }
    // notify_all because several senders may wait, each for its own record.
    delivered_.notify_all();
  }
}

bool ThreadPostBox::HoldsPosted() {
  const std::lock_guard guard(lock_);
  return !posted_.empty();
}

bool ThreadPostBox::HoldsSent() {
  const std::lock_guard guard(lock_);
  return !sent_.empty();
}

void ThreadPostBox::Close() {
  {
    const std::lock_guard guard(lock_);
    closed_ = true;
    // Pending senders wake with result still 0.
    for (Sent* sent : sent_) sent->done = true;
    sent_.clear();
  }
  delivered_.notify_all();
}

std::shared_ptr<ThreadPostBox> CurrentThreadPostBox() { return TheKernel().Part<PostBoxState>().box; }

}  // namespace qv
