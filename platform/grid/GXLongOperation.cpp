/*
 * Times a long operation with the kernel's clock: until the first delay has passed, DoMessages
 * only answers true. The first step past it shows the wait cursor and the status, and every step
 * after stepMs more drains the queue. The destructor restores the cursor and clears the status
 * only if they were shown.
 */
#include "platform/grid/GXLongOperation.h"

#include "platform/system/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Message.h"

namespace {

// Shared by every operation; null means no status is shown and Escape never aborts.
CGXLongOperationPrompt* thePrompt = nullptr;

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

void SetGXLongOperationPrompt(CGXLongOperationPrompt* prompt) { thePrompt = prompt; }

CGXLongOperation::CGXLongOperation(Settings settings)
    : settings_(std::move(settings)),
      start_(qv::CurrentClock().NowMs()),
      nextStep_(start_ + settings_.firstDelayMs) {}

CGXLongOperation::~CGXLongOperation() {
  if (!shown_) return;
  ::SetCursor(previousCursor_);
  if (thePrompt) thePrompt->ShowStatus(CString());
}

bool CGXLongOperation::DoMessages() {
  if (aborted_) return false;
  const uint64_t now = qv::CurrentClock().NowMs();
  if (now < nextStep_) return true;
  nextStep_ = now + settings_.stepMs;
  if (!shown_) {
    shown_ = true;
    previousCursor_ = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    if (thePrompt) thePrompt->ShowStatus(settings_.statusText);
  }
  MSG msg;
  bool escape = false;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The quit message is posted again so the outer loop still ends.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Checked before IsInput because a key-down is input too and would otherwise be dropped.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      escape = true;
    } else if (!IsInput(msg.message)) {
      ::DispatchMessage(&msg);
    }
  }
  if (escape && settings_.canAbort && thePrompt && thePrompt->AskAbort(settings_.abortQuestion)) aborted_ = true;
  // aborted_ stays set, so every later call returns false at once.
  return !aborted_;
}
