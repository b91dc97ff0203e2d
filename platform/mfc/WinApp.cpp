/*
 * Keeps the single application object reachable through a function-local static that the
 * constructor sets and the destructor clears, and makes that object the current thread object. The
 * constructor also installs an exception-report handler that shows its text through AfxMessageBox,
 * and the destructor puts back the handler it replaced. Message boxes, the wait cursor count, the
 * modeless-disable count and profile access all work on the object's own state. AfxWinMain drives
 * InitInstance, then Run or ExitInstance, and turns a ThreadEnd thrown by AfxEndThread into the
 * exit code.
 */
#include "platform/mfc/WinApp.h"

#include <cerrno>
#include <utility>

#include "platform/mfc/ContextMenuManager.h"
#include "platform/mfc/ResourceText.h"
#include "platform/mfc/ThreadState.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/Cursor.h"
#include "platform/system/Path.h"
#include "platform/system/Profile.h"
#include "platform/system/SystemInfo.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

namespace {

// A function-local static is initialised on first call, so the pointer is ready before any static
// application object's constructor assigns it, whatever the order of static construction across
// files.
CWinApp*& TheApp() {
  static CWinApp* app = nullptr;
  return app;
}

// Example: name qv with a config folder found gives that folder joined with qv.ini; when
// ConfigFolder fails, the bare file name qv.ini is used.
CString DefaultProfile(const CString& appName) {
  const CString file = appName + ".ini";
  const qv::PathResult folder = qv::ConfigFolder();
  return folder ? CString(qv::JoinPath(folder.path, std::string_view(file))) : file;
}

// Writing creates the profile's folder when it is missing (the user's config folder on a
// first run).
void EnsureFolderOf(LPCTSTR file) {
  // The folder is the part of the mapped path before the last slash, e.g. /home/u/.config for
  // /home/u/.config/qv.ini; a path with no slash, or whose only slash is the first character,
  // needs no folder. Folders are made with mode 0700, for the owner only.
  const qv::PathResult local = qv::MapPathForWriting(file);
  const size_t slash = local.path.rfind('/');
  if (local && slash != std::string::npos && slash > 0) qv::EnsureFolder(local.path.substr(0, slash), 0700);
}

// Help travels from a child to its parent, from a top-level window to its owner.
HWND NextForHelp(HWND window) {
  return (::GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? ::GetParent(window) : ::GetWindow(window, GW_OWNER);
}

}  // namespace

// m_pszAppName and m_pszProfileName point into the CString members, so they stay valid while the
// object lives and those members keep their text.
CWinApp::CWinApp(LPCTSTR appName) : appName_(appName ? appName : program_invocation_short_name) {
  m_pszAppName = appName_;
  defaultProfile_ = DefaultProfile(appName_);
  m_pszProfileName = defaultProfile_;
  // Registering as both the application and the current thread object is what lets AfxGetApp,
  // AfxGetThread and AfxGetMainWnd find it.
  TheApp() = this;
  AfxGetThreadState()->m_pCurrentWinThread = this;
  // Falls back in steps: the caller's text, then the resource text of messageId, then the
  // AFX_IDP_NO_ERROR_AVAILABLE text; an empty text reaches the box only when that last one is
  // empty too. The handler it replaces is kept for the destructor.
  previousReportHandler_ = CException::SetReportHandler([](const CString& text, UINT type, UINT messageId) {
    CString shown = text.IsEmpty() ? qv::mfc::ResourceText(messageId) : text;
    if (shown.IsEmpty()) shown = qv::mfc::ResourceText(AFX_IDP_NO_ERROR_AVAILABLE);
    return AfxMessageBox(shown, type);
  });
}

CWinApp::~CWinApp() {
  // Each global is cleared only when it still points here, so destroying one application object
  // does not unregister another.
  CException::SetReportHandler(std::move(previousReportHandler_));
  if (AfxGetThreadState()->m_pCurrentWinThread == this) AfxGetThreadState()->m_pCurrentWinThread = nullptr;
  if (TheApp() == this) TheApp() = nullptr;
}

BOOL CWinApp::InitInstance() {
  LoadAppLangResourceDLL();
  return TRUE;
}

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT) {
  // The active window owns the box so it is modal to what the user is working in; without one the
  // main window is used, and without that the box has no owner. The help id is not used.
  HWND owner = ::GetActiveWindow();
  if (!owner)
    if (CWnd* main = GetMainWnd()) owner = main->m_hWnd;
  return ::MessageBox(owner, prompt, m_pszAppName, type);
}

// Example: two +1 calls take the count to 2 and keep the cursor from before the first; a -1 leaves
// 1 and keeps the wait cursor; the second -1 reaches 0 and restores it. A count pushed below zero
// is set back to 0.
void CWinApp::DoWaitCursor(int code) {
  waitCursorCount_ += code;
  if (waitCursorCount_ > 0) {
    const HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // Only the call that raises the count from 0 to 1 saves the replaced cursor; a later call
    // would only see the wait cursor itself.
    if (code > 0 && waitCursorCount_ == 1) cursorBeforeWait_ = before;
  } else {
    waitCursorCount_ = 0;
    ::SetCursor(cursorBeforeWait_);
  }
}

// WinHelp forwards unchanged to WinHelpInternal, which is the one a subclass overrides.
void CWinApp::WinHelp(DWORD_PTR data, UINT command) { WinHelpInternal(data, command); }

void CWinApp::WinHelpInternal(DWORD_PTR, UINT) {}

// Calls nest: only the first disabling call disables windows and only the last enabling call
// re-enables them. The count still rises when there is no main window. An enabling call while the
// count is 0 is ignored.
void CWinApp::EnableModeless(BOOL enable) {
  if (!enable) {
    if (modelessDisabled_++ > 0) return;
    CWnd* main = GetMainWnd();
    if (!main || !main->m_hWnd) return;
    // Walks every top-level window in z-order and takes those owned by the main window that are
    // still enabled, so a window that was disabled already is not re-enabled later.
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
      if (::GetWindow(window, GW_OWNER) == main->m_hWnd && ::IsWindowEnabled(window)) {
        ::EnableWindow(window, FALSE);
        disabledModeless_.push_back(window);
      }
    }
  } else if (modelessDisabled_ > 0 && --modelessDisabled_ == 0) {
    // std::exchange empties the list before the loop runs, so the next disabling round starts from
    // an empty list.
    for (HWND window : std::exchange(disabledModeless_, {})) ::EnableWindow(window, TRUE);
  }
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  return ::GetPrivateProfileInt(section, entry, defaultValue, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  // The optional tells a missing entry from an empty one, so an entry set to the empty string
  // comes back empty rather than as the default.
  const std::optional<std::string> value = qv::ReadProfileValue(m_pszProfileName, section, entry);
  return value ? CString(*value) : CString(defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  // Stored as decimal text, e.g. -5 becomes "-5", so it takes the same path as strings.
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  // The folder has to exist before the write; on a first run the config folder may not.
  EnsureFolderOf(m_pszProfileName);
  return ::WritePrivateProfileString(section, entry, value, m_pszProfileName);
}

void CWinApp::OnAppExit() {
  // Posted rather than sent, so the close runs from the message loop after the current command
  // handler has returned.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) ::PostMessage(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
}

void CWinApp::OnHelp() {
  // Starts at the focus window, or the main window when nothing has focus; the first window
  // answering WM_COMMANDHELP non-zero ends the search.
  HWND window = ::GetFocus();
  if (!window)
    if (CWnd* main = GetMainWnd()) window = main->m_hWnd;
  for (; window; window = NextForHelp(window))
    if (::SendMessage(window, WM_COMMANDHELP, 0, 0)) return;
  WinHelp(0, HELP_FINDER);
}

// The BOOL argument is accepted and not used.
CWinAppEx::CWinAppEx(BOOL, LPCTSTR appName) : CWinApp(appName) {}

CWinAppEx::~CWinAppEx() = default;

BOOL CWinAppEx::InitContextMenuManager() {
  // Made once; later calls keep the same manager, so pointers already handed out stay valid while
  // the application object lives.
  if (!contextMenuManager_) contextMenuManager_ = std::make_unique<CContextMenuManager>();
  return TRUE;
}

CContextMenuManager* CWinAppEx::GetContextMenuManager() {
  InitContextMenuManager();
  return contextMenuManager_.get();
}

CWinApp* AfxGetApp() { return TheApp(); }

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(text, type, helpId);
  // Before an application object exists or after it is gone: a plain box with no owner and no
  // caption.
  return ::MessageBox(nullptr, text, nullptr, type);
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId) {
  // The default helpId of -1 means the string id itself, so AfxMessageBox(IDS_X) carries IDS_X as
  // its help id; an explicit 0 stays 0.
  return AfxMessageBox(qv::mfc::ResourceText(idPrompt), type, helpId == static_cast<UINT>(-1) ? idPrompt : helpId);
}

int AfxWinMain() {
  // -1 when no application object was constructed.
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  // AfxEndThread from anywhere inside InitInstance or Run unwinds to the catch below, and its code
  // becomes the exit code without ExitInstance running.
  try {
    if (!app->InitInstance()) {
      // A failing InitInstance may already have made its main window; it is destroyed before
      // ExitInstance runs.
      if (CWnd* main = app->GetMainWnd()) main->DestroyWindow();
      return app->ExitInstance();
    }
    return app->Run();
  } catch (const qv::mfc::ThreadEnd& end) {
    return static_cast<int>(end.exitCode);
  }
}
