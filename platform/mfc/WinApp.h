#pragma once
// CWinApp and CWinAppEx: the program's one application object, the thread object of the
// thread that constructs it.
//
// AfxWinMain runs InitInstance, then Run; when InitInstance answers FALSE it runs
// ExitInstance at once. Every framework message box and every exception report goes
// through the virtual DoMessageBox. Profile settings are read from and written to the INI
// file m_pszProfileName, which the program may point elsewhere for a while (the caller
// keeps that text alive); by default it is <config folder>/<application name>.ini.

#include <memory>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinThread.h"
#include "platform/win32/MessageBox.h"

class CContextMenuManager;

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // A null name takes the program's file name.
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  // Calls LoadAppLangResourceDLL and answers TRUE.
  BOOL InitInstance() override;
  // No language module is loaded: resources are compiled in. Answers null.
  virtual HINSTANCE LoadAppLangResourceDLL() { return nullptr; }

  // Shows a box owned by the active window (else the main window) with the application's
  // name as caption; idPrompt is the help id of the text. Answers the button chosen.
  virtual int DoMessageBox(LPCTSTR prompt, UINT type, UINT idPrompt);
  // Counts wait cursor requests: +1 shows the wait cursor, -1 gives back the cursor from
  // before when the count reaches 0, 0 shows it again while the count is positive.
  virtual void DoWaitCursor(int code);
  virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
  // Shows help; there is no help viewer here, so the default does nothing.
  virtual void WinHelpInternal(DWORD_PTR data, UINT command = HELP_CONTEXT);
  // Counts requests to keep modeless windows inactive (a modal form runs): while the count
  // is positive, the top-level windows the main window owns are disabled.
  void EnableModeless(BOOL enable);

  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  // A null value deletes the entry, a null entry the section.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

  // Handlers of the help commands, for the application's message map.
  // ID_HELP (and ID_CONTEXT_HELP): WM_COMMANDHELP to the focus window and up through its
  // parents and owners until one answers non-zero; when none does, the help contents.
  afx_msg void OnHelp();
  // The menu's exit: closes the main window as its close box would.
  afx_msg void OnAppExit();
  afx_msg void OnContextHelp() { OnHelp(); }
  afx_msg void OnHelpIndex() { WinHelp(0, HELP_INDEX); }
  afx_msg void OnHelpFinder() { WinHelp(0, HELP_FINDER); }
  afx_msg void OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }

  LPCTSTR m_pszAppName;
  LPCTSTR m_pszProfileName;

 private:
  CString appName_;
  CString defaultProfile_;
  CException::ReportHandler previousReportHandler_;
  int waitCursorCount_ = 0;
  HCURSOR cursorBeforeWait_ = nullptr;
  int modelessDisabled_ = 0;
  std::vector<HWND> disabledModeless_;
};

class CWinAppEx : public CWinApp {
  DECLARE_DYNAMIC(CWinAppEx)

 public:
  explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE, LPCTSTR appName = nullptr);
  ~CWinAppEx() override;

  BOOL InitContextMenuManager();
  // Made on first use.
  CContextMenuManager* GetContextMenuManager();

 private:
  std::unique_ptr<CContextMenuManager> contextMenuManager_;
};

CWinApp* AfxGetApp();
// Through the application's DoMessageBox; without an application a plain message box.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text of a string id; its help id is the string id unless one is given.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
// Runs the application object: the process's exit code.
int AfxWinMain();
