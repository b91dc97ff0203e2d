/*
 * Runs a thread's message loop: Run alternates an idle phase, calling OnIdle with a rising count
 * while the queue is empty, and a pumping phase that dispatches each queued message unless
 * PreTranslateMessage claims it. The last message retrieved is stored in the thread state's
 * m_msgCur, which ExitInstance and the idle test read. AfxEndThread leaves by throwing ThreadEnd.
 */
#include "platform/mfc/WinThread.h"

#include "platform/mfc/DC.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/ThreadState.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/Keyboard.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

BOOL PumpOne(CWinThread* thread) {
  MSG msg;
  const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
  // Stored even for WM_QUIT, so ExitInstance can read the exit code from its wParam.
  AfxGetThreadState()->m_msgCur = msg;
  if (!got) return FALSE;
  // Without a thread object only the message's window and its parents are offered the message,
  // with no stop window.
  if (!(thread ? thread->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg))) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return TRUE;
}

bool IsSelfOrAncestor(HWND ancestor, HWND window) {
  for (; window; window = ::GetParent(window))
    if (window == ancestor) return true;
  return false;
}

}  // namespace

int CWinThread::ExitInstance() { return static_cast<int>(AfxGetThreadState()->m_msgCur.wParam); }

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  MSG peeked;
  for (;;) {
    // Example: OnIdle(0) updates the command UI and asks for more, OnIdle(1) frees the temporaries
    // and answers FALSE, which ends idle work until a message that counts as idle arrives.
    while (idle && !::PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE))
      if (!OnIdle(idleCount++)) idle = false;
    do {
      if (!PumpMessage()) return ExitInstance();
      // A WM_PAINT does not restart idle processing; any other message sets the count back to 0.
      if (IsIdleMessage(&AfxGetThreadState()->m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
  CWnd* main = GetMainWnd();
  const HWND mainWindow = main ? main->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(mainWindow, msg)) return TRUE;
  // A window outside the main window (a modeless popup) still gets its accelerators.
  if (mainWindow && msg->hwnd && !IsSelfOrAncestor(mainWindow, msg->hwnd)) return main->PreTranslateMessage(msg);
  return FALSE;
}

BOOL CWinThread::OnIdle(LONG count) {
  if (count <= 0) {
    CWnd* main = GetMainWnd();
    if (main && main->m_hWnd && main->IsWindowVisible() && !::IsIconic(main->m_hWnd)) {
      AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return TRUE;
  }
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CDC::DeleteTempMap();
  return FALSE;
}

BOOL CWinThread::PumpMessage() { return PumpOne(this); }

BOOL CWinThread::IsIdleMessage(MSG* msg) { return msg->message != WM_PAINT; }

CWinThread* AfxGetThread() { return AfxGetThreadState()->m_pCurrentWinThread; }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

BOOL AfxPumpMessage() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->PumpMessage() : PumpOne(nullptr);
}

void AfxEndThread(UINT exitCode, BOOL) { throw qv::mfc::ThreadEnd{exitCode}; }
