/*
 * Application base of the form programs. The constructor installs the crash handler, publishes
 * info_ and registers the object as parameter access, and the destructor withdraws them.
 * InitInstance runs in a fixed order: base init, message-box pipe, program path and form archive,
 * the 'G' parameter file, its Environment and MPH sections, then the product module and the style.
 * A failed step skips the later loading steps, but the environment, preset answers and style are
 * still applied. ExitInstance frees the forms before it removes the box pipe.
 */
#include "shell/ZanApp.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/ConfigSection.h"
#include "base/CrashHandler.h"
#include "base/DecisionTab.h"
#include "base/InstallRoot.h"
#include "base/MPHFatalErrorException.h"
#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "base/ShellOpen.h"
#include "base/TypeName.h"
#include "base/ZANException.h"
#include "controls/KeyboardFilter.h"
#include "forms/UIRoot.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/runtime/Format.h"
#include "platform/system/SystemInfo.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/RegisteredNames.h"
#include "shell/MsgPipeToBox.h"
#include "shell/UiRequests.h"
#include "shell/UiStyle.h"

namespace {

// Environment keys longer than this are cut to their first 99 characters before setenv.
constexpr size_t kEnvironmentKeyMax = 99;
constexpr UINT kCmdRemoteSupport = 54022;

// Starts from qv::ExecutableFolder and replaces it with the full program file when readlink
// succeeds. readlink writes no terminator, so the returned length bounds the copy. On -1 or 0 the
// folder stays.
CString ExecutablePath() {
  std::string path = qv::ExecutableFolder();
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length > 0) path.assign(buffer, static_cast<size_t>(length));
  return CString(path);
}

// Strips an extension only when the last dot lies after the last slash. "/opt/prog.exe" gives
// "/opt/prog.zae", while "/opt/a.b/prog" keeps its dot and gives "/opt/a.b/prog.zae".
CString WithExtension(CString path, const char* extension) {
  const int dot = path.ReverseFind('.');
  const int slash = path.ReverseFind('/');
  if (dot > slash) path = path.Left(dot);
  return path + extension;
}

}  // namespace

BEGIN_MESSAGE_MAP(CzanApp, CWinAppEx)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
ON_COMMAND(ID_HELP_INDEX, &CWinApp::OnHelpIndex)
ON_COMMAND(ID_HELP_FINDER, &CWinApp::OnHelpFinder)
ON_COMMAND(ID_HELP_USING, &CWinApp::OnHelpUsing)
ON_COMMAND(ID_CONTEXT_HELP, &CWinApp::OnContextHelp)
ON_COMMAND(kCmdRemoteSupport, &CzanApp::OnRemoteSupport)
END_MESSAGE_MAP()

CzanApp::CzanApp(const char* applicationName)
    : CWinAppEx(TRUE, applicationName), modulePath_(ExecutablePath()) {
  // Installed before anything else can fail, with the name and the version text info_ gives at
  // this point.
  InstallCrashHandler(applicationName, std::string_view(info_.FormatVersionText()));
  PublishApplicationInfo(&info_);
  SetApplicationParaAccess(this);
}

CzanApp::~CzanApp() {
  SetApplicationParaAccess(nullptr);
  // Clears the published info only while it is still this object's, so info published by someone
  // else is left alone.
  if (GetApplicationInfo() == &info_) PublishApplicationInfo(nullptr);
}

BOOL CzanApp::InitInstance() {
  // The base result is kept so that later steps can be skipped rather than aborting the function.
  BOOL ok = CWinAppEx::InitInstance();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  try {
    // Added before any step that can report, so their errors reach the box. RemoveBoxSink takes it
    // out at exit.
    CTMsgPipeHandler::GetCurrent().AddPipe(&GetMsgPipeToBox(), CMsgPipeToBox::kKindMask, CMsgPipeToBox::kOrderKey,
                                           CMsgPipeToBox::kChannel);
    if (ok) {
      // appPath_ owns the CAppPath and SetAppPath gets only its raw pointer, so the object lives
      // as long as the application.
      appPath_ = std::make_unique<CAppPath>(modulePath_);
      SetAppPath(appPath_.get());
      if (LoadUIDescriptionAndNotify(nullptr) != 0) ok = FALSE;
    }
    // && short-circuits: the parameters are set only when the archive loaded or was absent.
    if (ok) ok = LoadUiResources() && EnsureProgramParameters();
    BOOL result = ok;
    if (!ok) CTMsgPipeHandler::GetCurrent().Error("Die Anwendung konnte nicht initialisiert werden");
    // These two run even after a failure, reading whatever 'G' file is set.
    ApplyEnvironmentSection();
    LoadPresetAnswersOfInstallation();
    // The product module starts only when every earlier step succeeded, and its result becomes the
    // return value.
    if (ok) result = StartProductModule();
    ApplyUiStyle(nullptr);
    return result;
  } catch (const CMPHFatalErrorException&) {
    throw;  // its text is shown; the program ends through the fatal path
  } catch (const CZANException& exception) {
    // Any other program exception is shown with its type name and ends start-up with FALSE; the
    // box pipe stays added.
    const std::string text =
        qv::Format("Programm wird wegen einer Programmausnahme (%s) beendet", std::string_view(TypeNameOf(exception)));
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
}

BOOL CzanApp::LoadUiResources() {
  CString path = WithExtension(modulePath_, ".zae");
  // Only an archive that is found is loaded; an absent one counts as success.
  if (!LocateFile(path, nullptr)) return TRUE;
  return LoadUIDescription(path) == 0;
}

BOOL CzanApp::EnsureProgramParameters() {
  // An empty base falls back to the program folder, and a missing 'G' file becomes the
  // installation file path.
  if (GetInstallBase().IsEmpty()) SetInstallBase(nullptr, InstallBaseFrom::ProgramFolder);
  if (!HasIniFile('G')) SetIniFile('G', GetInstallFilePath());
  GetIniFile('G');
  return TRUE;
}

int CzanApp::LoadUiResourceFile(const char* name) {
  // Unlike LoadUiResources, loading is tried even when LocateFile does not find the file, and its
  // code is returned.
  CString path = WithExtension(name != nullptr ? CString(name) : modulePath_, ".zae");
  LocateFile(path, nullptr);
  return LoadUIDescription(path);
}

bool CzanApp::ApplyUiStyle(const char* name) {
  // A null name reads the profile entry with "" as default. uiStyle_ is overwritten on every call
  // and stays empty for an unknown name.
  const CString styleName = name != nullptr ? CString(name) : GetProfileString("UI", "UIStyle", "");
  uiStyle_ = UiStyleFromName(std::string_view(styleName));
  return uiStyle_.has_value();
}

void CzanApp::ApplyEnvironmentSection() {
  CConfigSection section;
  if (!section.Read("Environment", GetIniFile('G'))) return;
  section.ForEachEntry([](const CString& key, const char* value) {
    // Null or empty values are skipped; a non-empty value overwrites an existing variable
    // (overwrite flag 1).
    if (value != nullptr && *value != '\0')
      setenv(std::string(std::string_view(key).substr(0, kEnvironmentKeyMax)).c_str(), value, 1);
    return 0;
  });
}

void CzanApp::LoadPresetAnswersOfInstallation() {
  CConfigSection section;
  if (!section.Read("MPH", GetIniFile('G'))) return;
  std::vector<std::string> lines;
  section.ForEachEntry([&lines](const CString& key, const char* value) {
    // Each entry becomes "key=value", and a null value gives "key=". Entries are passed in the
    // section's order.
    lines.push_back(std::string(key) + "=" + (value != nullptr ? value : ""));
    return 0;
  });
  LoadPresetAnswers(CTMsgPipeHandler::GetCurrent().GetDecisionTab(), lines);
}

BOOL CzanApp::PreTranslateMessage(MSG* msg) {
  // The keyboard filter goes first; a message it takes is consumed.
  if (FilterKeyboardMessage(msg)) return TRUE;
  // Registered at the first message and cached; 0 means not yet registered.
  if (zanCommand_ == 0) zanCommand_ = RegisterWindowMessage("zanCommand");
  // Only wParam -1 marks a request. Other "zanCommand" messages go on to the base class.
  if (msg->message == zanCommand_ && msg->wParam == kZanCommandRequest) {
    RunUiRequest(msg->lParam);
    return TRUE;
  }
  return CWinAppEx::PreTranslateMessage(msg);
}

int CzanApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT idPrompt) {
  // A null prompt reaches the pipe as "".
  return CTMsgPipeHandler::GetCurrent().MessageBox(prompt != nullptr ? prompt : "", type, idPrompt);
}

int CzanApp::ExitInstance() {
  FreeForms();
  RemoveBoxSink();
  return CWinAppEx::ExitInstance();
}

void CzanApp::OnRemoteSupport() {
  // None is shipped; an installation may put one beside the program.
  CString program("fernwartung");
  // The program is opened only when ResolvePath reports it found.
  if (ResolvePath(program, nullptr) != 0) ShellOpen(std::string_view(program));
}

void CzanApp::FreeForms() { FreeUIDescriptions(); }

void CzanApp::RemoveBoxSink() { CTMsgPipeHandler::GetCurrent().RemovePipe(&GetMsgPipeToBox()); }
