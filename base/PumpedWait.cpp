#include "base/PumpedWait.h"

#include <vector>

#include "base/Terminate.h"
#include "platform/system/Clock.h"
#include "platform/win32/DroppedInput.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/WindowMessages.h"

namespace {

constexpr int32_t kStepMs = 20;

// What keeps the windows painted and movable.
bool IsServedDuringWait(UINT message) {
  switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCOMMAND:
      return true;
    default:
      return false;
  }
}

// Takes everything queued: serves what keeps the windows painted, keeps requests and
// posted messages for after the wait, drops the user's input.
void ServeQueue(std::vector<MSG>& kept, QuitRequests quitRequests) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    const bool quit = msg.message == WM_QUIT || msg.message == WM_CLOSE;
    if (quit && quitRequests == QuitRequests::EndProgram && !HasExitStepStarted()) TerminateProgram();
    if (IsServedDuringWait(msg.message)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (quit || msg.message == WM_COMMAND || msg.message >= WM_USER) {
      // A posted command (the program's own, or a menu choice through automation) is
      // a request like any posted message, not the user's input.
      kept.push_back(msg);
    } else {
      qv::NoteDroppedInput(msg);
    }
  }
}

}  // namespace

int32_t PumpMessagesFor(int32_t ms, QuitRequests quitRequests) {
  if (ms <= 0) return 0;
  std::vector<MSG> kept;
  int32_t waited = 0;
  do {
    // Each step sleeps through the kernel's wait, which serves what comes from outside
    // the kernel (the window system, the automation endpoint) and wakes for a message.
    const uint64_t stepEnd = qv::CurrentClock().NowMs() + kStepMs;
    do {
      ServeQueue(kept, quitRequests);
    } while (qv::WaitMessageUntil(stepEnd));
    waited += kStepMs;
  } while (waited < ms);
  for (const MSG& msg : kept) {
    if (msg.message == WM_QUIT)
      PostQuitMessage(static_cast<int>(msg.wParam));
    else
      PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
  return waited;
}
