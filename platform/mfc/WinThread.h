#pragma once
// CWinThread: a thread's message loop. Run retrieves each message, offers it to
// PreTranslateMessage (the message's window and its parents, then the main window), else
// dispatches it; whenever the queue runs empty it calls OnIdle. WM_QUIT ends the loop with
// ExitInstance, whose answer (by default WM_QUIT's exit code) is the thread's exit code.

#include "platform/mfc/CmdTarget.h"
#include "platform/win32/WindowTypes.h"

class CWnd;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Count 0: WM_IDLEUPDATECMDUI to the main window and its descendants (it answers TRUE
  // for one more round); afterwards the temporary objects of the handle maps are freed.
  virtual BOOL OnIdle(LONG count);
  // Retrieves and handles one message; FALSE for WM_QUIT.
  virtual BOOL PumpMessage();
  // Whether handling the message may have changed what the idle update shows.
  virtual BOOL IsIdleMessage(MSG* msg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  CWnd* m_pMainWnd = nullptr;
};

// The thread object of the calling thread, or null.
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
// PumpMessage of the calling thread's object (or the same without one).
BOOL AfxPumpMessage();

namespace qv::mfc {
// What AfxEndThread throws; AfxWinMain catches it.
struct ThreadEnd {
  UINT exitCode;
};
}  // namespace qv::mfc

// Ends the calling thread's run at once: AfxWinMain answers the exit code.
[[noreturn]] void AfxEndThread(UINT exitCode, BOOL deleteObject = TRUE);
