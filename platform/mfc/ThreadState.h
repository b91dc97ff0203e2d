#pragma once
// What the framework keeps per thread.

#include "platform/win32/WindowTypes.h"

class CWnd;
class CWinThread;

struct AFX_THREAD_STATE {
  // Control notifications (WM_COMMAND and WM_NOTIFY from a child) arriving at this window
  // are ignored: it is writing values into its controls.
  HWND m_hLockoutNotifyWindow = nullptr;
  // The message being handled, which Default() passes on.
  MSG m_lastSentMsg;
  // The message last retrieved by the message pump; WM_QUIT's wParam is the exit code.
  MSG m_msgCur;
  // Attached to the next window created on this thread (AfxHookWindowCreate).
  CWnd* m_pWndInit = nullptr;
  HHOOK m_hHookOldCbtFilter = nullptr;
  // The thread object of this thread; the application object on the thread that made it.
  CWinThread* m_pCurrentWinThread = nullptr;
};

AFX_THREAD_STATE* AfxGetThreadState();
