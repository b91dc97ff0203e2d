#include "base/PumpedLock.h"

#include "platform/mfc/ThreadState.h"
#include "platform/mfc/WinThread.h"
#include "platform/system/Clock.h"
#include "platform/win32/Message.h"

namespace {

constexpr DWORD kSliceMs = 500;

CSyncObject& DefaultSyncObject() {
  static CCriticalSection section;
  return section;
}

// Serves the messages that ended a slice; false when WM_QUIT came (it is posted again).
bool ServeMessages(DWORD wakeMask) {
  MSG msg;
  if (wakeMask == QS_SENDMESSAGE) {
    // Peeking delivers what other threads sent; posted messages stay where they are.
    ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    return true;
  }
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) {
      ::PostQuitMessage(static_cast<int>(AfxGetThreadState()->m_msgCur.wParam));
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<CSingleLock> LockObject(CSyncObject* object, BOOL now) {
  return std::make_unique<CSingleLock>(object ? object : &DefaultSyncObject(), now);
}

CPumpedLock::CPumpedLock(CSyncObject* object, BOOL now) {
  CSyncObject* objects[] = {object};
  multiLock_ = std::make_unique<CMultiLock>(objects, 1);
  if (now) Lock(QS_SENDMESSAGE, INFINITE);
}

BOOL CPumpedLock::Lock(DWORD wakeMask, DWORD timeout) {
  const bool endless = timeout == INFINITE;
  const DWORD start = ::GetTickCount();
  DWORD slice = endless ? kSliceMs : timeout;
  for (;;) {
    const DWORD result = multiLock_->Lock(slice, FALSE, wakeMask);
    if (result == WAIT_OBJECT_0) return TRUE;
    if (result == WAIT_OBJECT_0 + 1) {
      if (!ServeMessages(wakeMask)) return FALSE;
    } else if (result != WAIT_TIMEOUT || !endless) {
      return FALSE;  // a failed wait, or a finite one that timed out
    }
    if (endless) continue;
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= timeout) return FALSE;
    slice = timeout - elapsed;
  }
}
