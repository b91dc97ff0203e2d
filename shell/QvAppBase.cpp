/*
 * Implements the product's application base: a process-wide current pointer set by the
 * constructor, product information and record-file settings applied before the base start-up, a
 * host link through which messages go out, and window placements kept in profile sections.
 * Destruction drops the host first and clears the current pointer only if it still names this
 * object. Exit removes temporary files and releases the user's rights before the base exit runs.
 */
#include "shell/QvAppBase.h"

#include "base/AppPath.h"
#include "base/Betrag.h"
#include "base/Datum.h"
#include "base/Fatal.h"
#include "base/PathList.h"
#include "controls/KeyboardFilter.h"
#include "data/RecordFile.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/WindowPosition.h"
#include "shell/HelpFile.h"
#include "shell/TempFolder.h"

namespace {

// Holds the most recently constructed application base; GetQvApp reads it.
CQvAppBase*& Current() {
  static CQvAppBase* app = nullptr;
  return app;
}

// The Win32 show command for a normal window.
constexpr int kShowNormal = 1;

}  // namespace

CQvAppBase::CQvAppBase(const char* applicationName) : CzanApp(applicationName) { Current() = this; }

CQvAppBase::~CQvAppBase() {
  // Clearing the host also resets the host window given to the base, so nothing is left pointing
  // at the freed link.
  SetHost(nullptr);
  // A newer instance that has already replaced the pointer keeps its entry.
  if (Current() == this) Current() = nullptr;
}

void CQvAppBase::SetHost(std::unique_ptr<HostLink> host) {
  host_ = std::move(host);
  SetHostWindow(host_.get());
}

CQvAppBase* GetQvApp() { return Current(); }

BOOL CQvAppBase::InitInstance() {
  ApplicationInfo& info = GetAppInfo();
  info.SetInfoString(ApplicationInfo::kTitle, CString(m_pszAppName) + "\xAE");
  info.SetInfoString(ApplicationInfo::kProductName, "Quovel");
  info.SetInfoNumber(ApplicationInfo::kFirstYear, 84);
  info.SetInfoNumber(ApplicationInfo::kBuild, 6324);
  info.SetInfoString(ApplicationInfo::kVersion, "4.3");
  CDatum versionDate;
  versionDate.Make(11, 3, 2021);
  info.SetInfoString(ApplicationInfo::kVersionDate, versionDate.Format());
  // Other programs of the office share the record files: read them under lock, as they are.
  SetRecordLocking(true);
  SetRecordCheckMode(false);
  SetEnterActsAsTab(1);
  // Created before the base start-up, so the user exists throughout it; ReleaseUser frees it at
  // exit.
  user_ = std::make_unique<CQvUser>();
  if (!CzanApp::InitInstance()) return FALSE;
  // The fatal-error box gets the main window as owner only when the start-up made one.
  if (m_pMainWnd != nullptr) SetFatalBoxOwner(m_pMainWnd->GetSafeHwnd());
  // New amounts are euro amounts; the engine books in euro only.
  g_currentCurrency[0] = g_currentCurrency[1] = CBetrag::kEuro;
  return TRUE;
}

BOOL CQvAppBase::StartProductModule() {
  // The program folder is set only when an application path is known.
  if (const CAppPath* path = GetAppPath()) SetProgramDir(path->GetFolder());
  SetProductName("Quovel");
  return TRUE;
}

int CQvAppBase::ExitInstance() {
  // Temporary files go first, then the user's rights, both before the base exit.
  CleanupTemporaryFiles();
  ReleaseUser();
  return CzanApp::ExitInstance();
}

void CQvAppBase::CleanupTemporaryFiles() { CleanupTempFolder(); }

void CQvAppBase::ReleaseUser() {
  // Without a user, for example on a second call, nothing happens.
  if (!user_) return;
  user_->ReleaseRights();
  user_.reset();
}

void CQvAppBase::WinHelpInternal(DWORD_PTR data, UINT command) { ShowHtmlHelp(data, command); }

LRESULT CQvAppBase::SendToHost(UINT message, WPARAM wParam, LPARAM lParam, bool toFront, bool post) {
  // With no host the message is dropped and 0 answered.
  if (!host_) return 0;
  if (post) {
    // Posting does not wait for a result, so 0 is answered.
    host_->Post(message, wParam, lParam, toFront);
    return 0;
  }
  return host_->Send(message, wParam, lParam, toFront);
}

BOOL CQvAppBase::RestorePlacement(CWnd* window, const char* section) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // A missing value gives 5, a Win32 show command kept as it is; stored 0, 2, 6 or 7 become 1.
  placement.showCmd = GetProfileInt(section, "Status", 5);
  // Restoring is what shows the frame: a stored hidden or minimised state would leave
  // no visible window.
  if (placement.showCmd == 0 || placement.showCmd == 2 || placement.showCmd == 6 || placement.showCmd == 7)
    placement.showCmd = kShowNormal;
  // A missing rectangle defaults to 0,0 to 640,480; the profile values are cast to int.
  placement.rcNormalPosition.left = static_cast<int>(GetProfileInt(section, "Links", 0));
  placement.rcNormalPosition.right = static_cast<int>(GetProfileInt(section, "Rechts", 640));
  placement.rcNormalPosition.top = static_cast<int>(GetProfileInt(section, "Oben", 0));
  placement.rcNormalPosition.bottom = static_cast<int>(GetProfileInt(section, "Unten", 480));
  // Answers SetWindowPlacement's result, nonzero when the window took the placement.
  return SetWindowPlacement(window->GetSafeHwnd(), &placement);
}

void CQvAppBase::SavePlacement(CWnd* window, const char* section) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // When the placement cannot be read, the profile keeps its earlier values.
  if (!GetWindowPlacement(window->GetSafeHwnd(), &placement)) return;
  // Writes the same five keys RestorePlacement reads, so a saved minimised state later comes back
  // as a normal window.
  WriteProfileInt(section, "Status", static_cast<int>(placement.showCmd));
  WriteProfileInt(section, "Links", placement.rcNormalPosition.left);
  WriteProfileInt(section, "Rechts", placement.rcNormalPosition.right);
  WriteProfileInt(section, "Oben", placement.rcNormalPosition.top);
  WriteProfileInt(section, "Unten", placement.rcNormalPosition.bottom);
}
