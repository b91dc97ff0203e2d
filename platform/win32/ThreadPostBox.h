#pragma once
// How the process's other threads post and send to the user-interface thread: through that
// thread's post box. What they post is queued for the thread's window when the thread
// next gets or peeks messages; a message for a window that is gone by then is dropped.
// What they send is delivered to the window at that same point, as Windows delivers a
// message sent from another thread, and the sender waits for its result.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTypes.h"

namespace qv {

class ThreadPostBox {
 public:
  ThreadPostBox() : owner_(std::this_thread::get_id()) {}
  ThreadPostBox(const ThreadPostBox&) = delete;
  ThreadPostBox& operator=(const ThreadPostBox&) = delete;

  // Any thread.
  void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Any thread: waits until the owning thread has delivered the message and answers its
  // result; 0 for a window that is gone and once the owning thread's kernel is gone. The
  // owning thread itself sends at once.
  LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The owning thread, when it waits for messages: wakes that wait from another thread
  // (empty: nobody waits concurrently). Answers the wake it replaces.
  std::function<void()> SetWake(std::function<void()> wake);
  // The owning thread: what was posted since the last call, in order.
  std::vector<MSG> Take();
  // The owning thread: delivers what was sent, in order.
  void DeliverSent();
  // Whether something posted, or sent, waits for the owning thread.
  bool HoldsPosted();
  bool HoldsSent();
  // The owning thread's kernel is gone: waiting and later senders get 0.
  void Close();

 private:
  struct Sent {
    MSG msg;
    LRESULT result = 0;
    bool done = false;
  };

  const std::thread::id owner_;
  std::mutex lock_;
  std::condition_variable delivered_;
  std::vector<MSG> posted_;
  std::deque<Sent*> sent_;  // each waits in its sender's Send
  std::function<void()> wake_;
  bool closed_ = false;
};

// The calling thread's post box; hand it to the threads that post to it.
std::shared_ptr<ThreadPostBox> CurrentThreadPostBox();

}  // namespace qv
