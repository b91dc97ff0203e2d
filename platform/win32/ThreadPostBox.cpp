#include "platform/win32/ThreadPostBox.h"

#include <utility>

#include "platform/win32/internal/Kernel.h"

namespace qv {

namespace {

struct PostBoxState {
  std::shared_ptr<ThreadPostBox> box = std::make_shared<ThreadPostBox>();
};

}  // namespace

void ThreadPostBox::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::function<void()> wake;
  {
    const std::lock_guard guard(lock_);
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    posted_.push_back(msg);
    wake = wake_;
  }
  if (wake) wake();
}

void ThreadPostBox::SetWake(std::function<void()> wake) {
  const std::lock_guard guard(lock_);
  wake_ = std::move(wake);
}

std::vector<MSG> ThreadPostBox::Take() {
  const std::lock_guard guard(lock_);
  return std::exchange(posted_, {});
}

std::shared_ptr<ThreadPostBox> CurrentThreadPostBox() { return TheKernel().Part<PostBoxState>().box; }

}  // namespace qv
