#pragma once
// How the process's other threads post to the user-interface thread: through that
// thread's post box. What they post is queued for the thread's window when the thread
// next gets or peeks messages; a message for a window that is gone by then is dropped.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTypes.h"

namespace qv {

class ThreadPostBox {
 public:
  // Any thread.
  void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The owning thread, when it waits for messages: wakes that wait from another thread
  // (empty: nobody waits concurrently).
  void SetWake(std::function<void()> wake);
  // The owning thread: what was posted since the last call, in order.
  std::vector<MSG> Take();

 private:
  std::mutex lock_;
  std::vector<MSG> posted_;
  std::function<void()> wake_;
};

// The calling thread's post box; hand it to the threads that post to it.
std::shared_ptr<ThreadPostBox> CurrentThreadPostBox();

}  // namespace qv
