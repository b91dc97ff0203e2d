#include "platform/mfc/Sync.h"

#include <condition_variable>
#include <mutex>

#include "platform/mfc/Exception.h"
#include "platform/system/Clock.h"
#include "platform/win32/Message.h"
#include "platform/win32/ThreadPostBox.h"

namespace {

// One lock guards the state of every synchronisation object; every change wakes all
// waiters, which then look again at the objects they wait for.
struct WaitState {
  std::mutex lock;
  std::condition_variable changed;
};

WaitState& TheWait() {
  static WaitState state;
  return state;
}

// Whether the calling thread's queue holds a message of the mask. Posted messages come
// first in the queue, so the first message tells whether one is posted; one that carries the
// number of an input, paint or timer message counts as that kind.
bool MessageWaiting(DWORD wakeMask) {
  MSG msg;
  auto waiting = [&](UINT first, UINT last) { return PeekMessage(&msg, nullptr, first, last, PM_NOREMOVE) != FALSE; };
  if ((wakeMask & QS_KEY) && waiting(WM_KEYFIRST, WM_KEYLAST)) return true;
  if ((wakeMask & QS_MOUSE) && waiting(WM_MOUSEFIRST, WM_MOUSELAST)) return true;
  if ((wakeMask & QS_PAINT) && waiting(WM_PAINT, WM_PAINT)) return true;
  if ((wakeMask & QS_TIMER) && waiting(WM_TIMER, WM_TIMER)) return true;
  if ((wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && waiting(0, 0)) {
    const UINT first = msg.message;
    const bool other = (first >= WM_KEYFIRST && first <= WM_KEYLAST) ||
                       (first >= WM_MOUSEFIRST && first <= WM_MOUSELAST) || first == WM_PAINT || first == WM_TIMER;
    if (!other) return true;
  }
  return false;
}

// Whether another thread has sent or posted a message of the mask through the post box.
bool MessageArrived(qv::ThreadPostBox& box, DWORD wakeMask) {
  if ((wakeMask & QS_SENDMESSAGE) && box.HoldsSent()) return true;
  return (wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && box.HoldsPosted();
}

// Makes every waiter look again. Taking the lock orders this after a waiter's last look,
// so it is not missed.
void NotifyWaiters() {
  WaitState& state = TheWait();
  { const std::lock_guard guard(state.lock); }
  state.changed.notify_all();
}

// The post box wakes the waiting thread for the time of one wait.
class PostBoxWake {
 public:
  explicit PostBoxWake(qv::ThreadPostBox& box)
      : box_(box), replaced_(box.SetWake(NotifyWaiters)) {}
  PostBoxWake(const PostBoxWake&) = delete;
  PostBoxWake& operator=(const PostBoxWake&) = delete;
  ~PostBoxWake() { box_.SetWake(std::move(replaced_)); }

 private:
  qv::ThreadPostBox& box_;
  std::function<void()> replaced_;
};

}  // namespace

DWORD CSyncObject::Wait(CSyncObject* const* objects, DWORD count, bool all, DWORD timeout,
                        const std::function<bool()>& interrupted) {
  WaitState& state = TheWait();
  std::unique_lock lock(state.lock);
  DWORD result = WAIT_TIMEOUT;
  auto tryAcquire = [&] {
    if (all) {
      for (DWORD i = 0; i < count; ++i)
        if (!objects[i]->CanAcquire()) return false;
      for (DWORD i = 0; i < count; ++i) objects[i]->Acquire();
      result = WAIT_OBJECT_0;
      return true;
    }
    for (DWORD i = 0; i < count; ++i) {
      if (objects[i]->CanAcquire()) {
        objects[i]->Acquire();
        result = WAIT_OBJECT_0 + i;
        return true;
      }
    }
    return false;
  };
  auto done = [&] {
    if (tryAcquire()) return true;
    if (!interrupted || !interrupted()) return false;
    result = WAIT_OBJECT_0 + count;
    return true;
  };
  if (timeout == INFINITE) {
    state.changed.wait(lock, done);
    return result;
  }
  qv::Clock& clock = qv::CurrentClock();
  const uint64_t deadline = clock.NowMs() + timeout;
  while (!done() && clock.NowMs() < deadline) clock.WaitUntilNotified(deadline, state.changed, lock);
  return result;
}

BOOL CSyncObject::Lock(DWORD timeout) {
  CSyncObject* self = this;
  return Wait(&self, 1, true, timeout) == WAIT_OBJECT_0;
}

CReentrantLock::CReentrantLock(bool initiallyOwned) {
  if (initiallyOwned) Acquire();
}

bool CReentrantLock::CanAcquire() const {
  return count_ == 0 || owner_ == std::this_thread::get_id();
}

void CReentrantLock::Acquire() {
  owner_ = std::this_thread::get_id();
  ++count_;
}

BOOL CReentrantLock::Unlock() {
  WaitState& state = TheWait();
  {
    std::lock_guard guard(state.lock);
    if (count_ == 0 || owner_ != std::this_thread::get_id()) return FALSE;
    if (--count_ > 0) return TRUE;
    owner_ = {};
  }
  state.changed.notify_all();
  return TRUE;
}

void CEvent::Acquire() {
  if (!manualReset_) signaled_ = false;
}

BOOL CEvent::SetEvent() {
  WaitState& state = TheWait();
  {
    std::lock_guard guard(state.lock);
    signaled_ = true;
  }
  state.changed.notify_all();
  return TRUE;
}

BOOL CEvent::ResetEvent() {
  std::lock_guard guard(TheWait().lock);
  signaled_ = false;
  return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : object_(object) {
  if (initialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD timeout) {
  if (!locked_) locked_ = object_->Lock(timeout);
  return locked_;
}

BOOL CSingleLock::Unlock() {
  if (locked_) locked_ = !object_->Unlock();
  return !locked_;
}

CMultiLock::CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock)
    : objects_(objects, objects + count), locked_(count, false) {
  // As many as the system's wait takes, so that no index reads as WAIT_TIMEOUT.
  if (count > kMaxObjects) AfxThrowInvalidArgException();
  if (initialLock) Lock();
}

DWORD CMultiLock::Lock(DWORD timeout, BOOL waitForAll, DWORD wakeMask) {
  const auto count = static_cast<DWORD>(objects_.size());
  DWORD result = CSyncObject::Wait(objects_.data(), count, waitForAll, wakeMask ? 0 : timeout);
  if (result == WAIT_TIMEOUT && wakeMask) {
    if (MessageWaiting(wakeMask)) return WAIT_OBJECT_0 + count;
    const std::shared_ptr<qv::ThreadPostBox> box = qv::CurrentThreadPostBox();
    const PostBoxWake wake(*box);
    result = CSyncObject::Wait(objects_.data(), count, waitForAll, timeout,
                               [&] { return MessageArrived(*box, wakeMask); });
  }
  if (result == WAIT_TIMEOUT || result == WAIT_OBJECT_0 + count) return result;
  if (waitForAll)
    locked_.assign(count, true);
  else
    locked_[result - WAIT_OBJECT_0] = true;
  return result;
}

BOOL CMultiLock::Unlock() {
  for (size_t i = 0; i < objects_.size(); ++i)
    if (locked_[i]) locked_[i] = !objects_[i]->Unlock();
  return TRUE;
}

BOOL CMultiLock::IsLocked(DWORD index) const {
  if (index >= objects_.size()) AfxThrowInvalidArgException();
  return locked_[index];
}
