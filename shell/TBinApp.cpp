/*
 * Application object that turns the host's command line into one billing run. InitInstance first
 * installs the hooks: the exit step, help, the installation-setting reader, the VAT choice and the
 * calculation loader. It then reads host and user from the first argument and sets up the base
 * application, masks, UI resources, temporary folder and database. Next it lets the edition's
 * callback fill the shared parameters, loads the engine, and opens the main frame on the order
 * named by the second argument. ExitInstance runs the exit step, which is FreeEngine.
 * startFailed_, set on any start failure, picks the exit code.
 */
#include "shell/TBinApp.h"

#include <utility>

#include "base/Datum.h"
#include "base/Fatal.h"
#include "base/MPHFatalErrorException.h"
#include "base/MaskFile.h"
#include "base/PathList.h"
#include "base/Terminate.h"
#include "calc/KoInfo.h"
#include "calc/RechMainDialog.h"
#include "controls/UIDBCombo.h"
#include "data/DataSource.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/EditionFiles.h"
#include "engine/FeeTable.h"
#include "engine/FileVersionInfo.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/NekoListe.h"
#include "engine/OutputSink.h"
#include "engine/RechAnsatz.h"
#include "engine/TemplateFile.h"
#include "engine/ZeitDaten.h"
#include "forms/UIDialog.h"
#include "platform/db/DbSession.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/hostlink/HostArguments.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/WindowTypes.h"
#include "shell/AboutDlg.h"
#include "shell/AnsatzLoader.h"
#include "shell/InstallationSettings.h"
#include "shell/OfficeDatabase.h"
#include "shell/TempFolder.h"
#include "shell/UstRates.h"
#include "shell/UstSelectDlg.h"
#include "shell/VersionLog.h"

using namespace qv::literals;

namespace {

constexpr DWORD kHelpNoOrdinance = 30194;
// Routed to OnVersionLog by the message map below.
constexpr UINT kCmdVersionLog = 57672;

// A function-local static, so the parameters exist on first use. InitInstance resets them and the
// edition's initCallback fills them.
FeeOrdinanceDescriptor::Parameters& KoParameter() {
  static FeeOrdinanceDescriptor::Parameters parameters;
  return parameters;
}

}  // namespace

// Read-only view for callers outside the start-up.
const FeeOrdinanceDescriptor::Parameters& GetKoParameter() { return KoParameter(); }

// The about command and kCmdVersionLog are the only commands this class handles itself.
BEGIN_MESSAGE_MAP(CTBinApp, CQvAppBase)
ON_COMMAND(ID_APP_ABOUT, &CTBinApp::OnAppAbout)
ON_COMMAND(kCmdVersionLog, &CTBinApp::OnVersionLog)
END_MESSAGE_MAP()

CTBinApp::CTBinApp(const char* applicationName, EditionSetup edition, FrameFactory makeFrame,
                   HostConnector connectHost, std::vector<std::string> arguments)
    : CQvAppBase(applicationName),
      edition_(std::move(edition)),
      makeFrame_(std::move(makeFrame)),
      connectHost_(std::move(connectHost)),
      arguments_(std::move(arguments)) {}

CTBinApp::~CTBinApp() = default;

// The hooks are installed before anything can fail. Any end, TerminateProgram included, then still
// finds FreeEngine as the exit step.
BOOL CTBinApp::InitInstance() {
  SetFeeOrdinance(edition_.descriptor);
  SetExitStepHook([this] { FreeEngine(); });
  SetHelpHook([this](DWORD contextId) { WinHelp(contextId, HELP_CONTEXT); });
  InstallInstallationSettingReader([this] { return GetUser() != nullptr ? GetUser()->GetKuerzel() : CString(); });
  InstallUstChoice();
  CRechMainDialog::SetAnsatzLoader(
      [](int32_t nummer) { return static_cast<int>(LoadAnsatz(nummer, /*interactive=*/true)); });
  SetUstQuestion(&AskUstSatz);
  SetOrdinanceKindName(edition_.kindName);
  SetCarryOverSources(edition_.carryOver);
  // The first argument carries host and user, and the second the order that PreselectAuftrag
  // reads. With fewer than two the program ends here.
  if (arguments_.size() < 2) {
    // No sink is registered yet: the box is shown directly.
    MessageBox(nullptr, std::string("Dieses Programm läuft nur in Verbindung mit Quovel"_cp).c_str(), m_pszAppName,
               MB_OK | MB_ICONERROR);
    TerminateProgram();
  }
  // The host's handle is known before anything can fail, so that it hears of every end.
  const qv::HostAndUser host = qv::ParseHostAndUser(arguments_[0]);
  // A link is made only for a non-zero host window and a given connector. Without it GetHost()
  // stays null, which the publishing step below checks.
  if (host.hostWindow != 0 && connectHost_) SetHost(connectHost_(qv::MakeHandle<HWND>(host.hostWindow)));
  userName_ = CString(host.user);

  // A CMPHFatalErrorException from any step ends the program through TerminateProgram instead of
  // returning from InitInstance.
  try {
    // FailStart sets startFailed_, so ExitInstance answers kExitStartFailed (1).
    if (!CQvAppBase::InitInstance()) return FailStart();
    // The display name comes from the ordinance's kind and date. It feeds the title and the main
    // window.
    displayName_ = CWinKoInfo(edition_.descriptor->ordinanceKind, CDatum(edition_.descriptor->ordinanceDate)).GetBezeichnung();
    GetAppInfo().SetInfoString(ApplicationInfo::kTitle, CString("Quovel Abrechnungsmodul für "_cp) + displayName_);
    if (const CAppPath* path = GetAppPath()) {
      CString maskFile = path->GetName() + ".mas";
      // The mask file "<application name>.mas" is only loaded when ResolvePath finds it under
      // "$P\rechnung". A missing file is no error.
      if (ResolvePath(maskFile, "$P\\rechnung") != 0) InitMaskLib(maskFile);
    }
    if (LoadUiResourceFile(nullptr) != 0) return FailStart();
    if (!host.userMessage.empty()) AfxMessageBox(host.userMessage.c_str(), MB_OK);
    // The fourth argument names the temporary folder and the third the database. An absent one
    // passes null, so InitTempFolder makes its private default.
    InitTempFolder(arguments_.size() > 3 ? arguments_[3].c_str() : nullptr);
    OpenDatabase(arguments_.size() > 2 ? arguments_[2].c_str() : nullptr);

    // The callback always starts from value-initialized parameters.
    KoParameter() = {};
    if (!edition_.descriptor->initCallback) FatalError(kHelpNoOrdinance, "Kostenordnung nicht vorhanden");
    // LoadEngine runs only when the callback answers 0, because the || short-circuits. Either
    // failure marks the start as failed.
    startFailed_ = edition_.descriptor->initCallback(KoParameter()) != 0 || !LoadEngine();
    // This runs even after a failed start. It takes the new normal rate and reads the four rates
    // from the database on this first call.
    ChooseUstSatz(0, 0);
    if (startFailed_) return FALSE;

    // The user's parameter file is set before the frame exists, so that the frame's windows can
    // read their stored placements from it.
    GetZanParaAccess().SetIniFile('U', MakeUserIniPath(userName_));
    frame_ = makeFrame_();
    // A factory that answers null counts as a failed start, just like a window that cannot be
    // created.
    if (!frame_ || !frame_->CreateMainWindow(displayName_)) return FailStart();
    m_pMainWnd = frame_->GetWindow();
    const HWND mainWindow = m_pMainWnd->GetSafeHwnd();
    // From here fatal-error boxes belong to the main window.
    SetFatalBoxOwner(mainWindow);
    // This needs both frame_ and the database opened above.
    PreselectAuftrag();
    frame_->FocusField(CRechMainDialog::kAuftrag);
    // From here windows restore and keep their stored configuration.
    CUIDialog().SetUIFlags(kUIGlobalKonfigEnabled);
    if (HostLink* link = GetHost()) link->Publish(mainWindow);
    // The host gets the main window's handle as wParam.
    SendToHost(kMsgModuleStarted, reinterpret_cast<WPARAM>(mainWindow), 0, false, true);
    return TRUE;
  } catch (const CMPHFatalErrorException&) {
    TerminateProgram();
  }
}

BOOL CTBinApp::FailStart() {
  startFailed_ = true;
  return FALSE;
}

// The engine gets raw pointers to the three objects, while the unique_ptrs here own them. After
// that come time data, the edition's "TSF" fee tables, the "GLOBAL" installation section, output
// masks and the RTX file. A failing "GLOBAL" section returns false before masks and the RTX file
// are loaded. Success requires LoadRtxFile to answer 0.
bool CTBinApp::LoadEngine() {
  kontext_ = std::make_unique<CAuftragKontext>();
  SetAuftragKontext(kontext_.get());
  ansatz_ = std::make_unique<CRechAnsatz>();
  SetCurrentRechAnsatz(ansatz_.get());
  neko_ = std::make_unique<CNekoListe>();
  SetNekoListe(neko_.get());
  InitZeitDaten();
  LoadFeeTables(std::string(MakeKoFileName(RunningEdition(), "TSF", true)));
  if (LoadInstallationSection("GLOBAL") != 0) return false;
  InitAusgabeMasken();
  return LoadRtxFile() == 0;
}

// The second argument names the order and optionally a firm. An empty order leaves the frame as it
// is, after showing any firm message.
void CTBinApp::PreselectAuftrag() {
  const qv::OrderAndFirm order = qv::ParseOrderAndFirm(arguments_[1]);
  if (!order.firmMessage.empty()) AfxMessageBox(order.firmMessage.c_str(), MB_OK);
  if (order.order.empty()) return;
  if (order.firm) {
    qv::DbSession* session = GetDbSession();
    // The condition uses the "#Firma" column of QVAuftrag when the session has one, and otherwise
    // the column of QVAuftragsart. The firm number is bound as a parameter.
    const std::string prefix =
        session != nullptr && session->HasColumn("QVAuftrag", "#Firma") ? "QVAuftrag." : "QVAuftragsart.";
    if (CUIDBCombo* chooser = frame_->GetAuftragCombo())
      chooser->AddCondition(prefix + DbName("#Firma") + " = ?", {int64_t{*order.firm}});
  }
  // Only when the frame accepts the order does the main-field change run, as if the user had
  // entered it.
  if (frame_->SetAuftrag(CString(order.order))) frame_->OnMainFieldChanged(CRechMainDialog::kAuftrag);
}

void CTBinApp::OnAppAbout() {
  CFileVersionInfo version;
  // When the module's version cannot be read, the version string set earlier stays in the about
  // box.
  if (version.CreateFromModule(nullptr)) GetAppInfo().SetInfoString(ApplicationInfo::kVersion, version.GetFileVersion());
  CAboutDlg about(GetAppInfo());
  about.RunFormModal("IDD_ZAN_ABOUT_DLG", nullptr);
}

void CTBinApp::OnVersionLog() { OpenVersionLog(edition_.descriptor->stateCode); }

// RunExitStep runs the hook installed in InitInstance, which is FreeEngine.
int CTBinApp::ExitInstance() {
  RunExitStep();
  return startFailed_ ? kExitStartFailed : kExitNormal;
}

// Each engine pointer is cleared before its object is destroyed, so the engine never holds a
// destroyed object. The host hears of the end before the base application's ExitInstance runs.
void CTBinApp::FreeEngine() {
  FreeRtxFile();
  FreeAusgabeMasken();
  SetAuftragKontext(nullptr);
  kontext_.reset();
  SetCurrentRechAnsatz(nullptr);
  ansatz_.reset();
  SetNekoListe(nullptr);
  neko_.reset();
  FreeKostentraeger();
  FreeZeitDaten();
  FreeFeeTables();
  SendToHost(kMsgModuleEnded, 0, 0, false, true);
  CQvAppBase::ExitInstance();
}
