/*
 * The calculation program's main frame creates the toolbars and a one-pane status bar, hosts the
 * main form and a separate display window, and routes command ranges to their handlers. OnCreate
 * registers the frame, the status sink and the record-access notifier with the engine, and
 * OnDestroy removes them before destroying both child windows. Closing runs SaveBeforeClose and
 * then SaveWindowState. OnDestroy saves the calculation only when that close path did not. Whether
 * the display window is shown is kept as the menu check mark, which the toolbar toggle, frame
 * activation and minimising all follow. Placement and bar state are stored in the per-user
 * profile.
 */
#include "shell/MainFrame.h"

#include <algorithm>
#include <string>

#include "base/BlinkText.h"
#include "base/MsgPipe.h"
#include "calc/AnsatzAnzeigenDlg.h"
#include "calc/KoInfo.h"
#include "calc/RechMainDialog.h"
#include "controls/ZANToggleBtn.h"
#include "engine/AnsatzKopf.h"
#include "engine/EngineServices.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "forms/UICtrl.h"
#include "forms/UIUnitTable.h"
#include "platform/kit/ToolBarResourceLoader.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/Accelerator.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/ToolBarResource.h"
#include "platform/win32/WindowPosition.h"
#include "shell/QvAppBase.h"
#include "shell/TBinApp.h"

IMPLEMENT_DYNAMIC(CMainFrame, CZANSDIMainWnd)

namespace {

// The only function of the registered message this frame answers.
constexpr WORD kFunctionShowText = 102;
// Status lines and status notes.
constexpr int32_t kStatusKinds = 3;
// ON_REGISTERED_MESSAGE reads this variable when a message is dispatched, so
// RegisterMainFrameMessages must run before the frame can receive it.
UINT g_zanFunktionMessage = 0;  // set by RegisterMainFrameMessages

// The button images of the commands, each a bitmap strip with its command list.
constexpr UINT kToolBarResources[] = {200, 202};
// The standard bar shows every command of the first record (documents, previews, stored
// calculations), so each has a button from the start.
constexpr UINT kStandardBarResource = 200;

// The record-access notifier: the waiting text goes into the status bar.
class StatusBlinkText : public CBlinkText {
 public:
  explicit StatusBlinkText(CStatusBar& bar) : bar_(bar) {}
  // Each waiting text replaces the whole status line, and End empties it.
  void Begin(std::string_view text) override { bar_.SetWindowText(CString(std::string(text).c_str())); }
  void End() override { bar_.SetWindowText(""); }

 private:
  CStatusBar& bar_;
};

// For its lifetime the application's profile is the per-user file.
class UserProfile {
 public:
  // Without a per-user file path the application's profile stays unchanged, and the destructor
  // just puts back the same value.
  UserProfile() : app_(AfxGetApp()) {
    if (app_ == nullptr) return;
    previous_ = app_->m_pszProfileName;
    if (const std::optional<CString> path = GetUserIniPath()) {
      path_ = *path;
      // path_ owns the text the application now points to, so the profile may be used only while
      // this object lives.
      app_->m_pszProfileName = path_.GetString();
    }
  }
  ~UserProfile() {
    if (app_ != nullptr) app_->m_pszProfileName = previous_;
  }
  UserProfile(const UserProfile&) = delete;
  UserProfile& operator=(const UserProfile&) = delete;

  CWinApp* App() const { return app_; }

 private:
  CWinApp* app_;
  LPCTSTR previous_ = nullptr;
  CString path_;
};

// The section of the bar state: the ordinance kind's code and "BarState".
CString BarStateSection() {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  const OrdinanceKind* kind = descriptor != nullptr ? FindOrdinanceKind(descriptor->ordinanceKind) : nullptr;
  // Without a fee ordinance or a known kind the section is just "BarState".
  return CString(kind != nullptr ? kind->code : "") + "BarState";
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CZANSDIMainWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_ACTIVATE()
  ON_WM_SIZE()
  ON_WM_MOUSEACTIVATE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(kMsgHostReload, &CMainFrame::OnHostReload)
  ON_MESSAGE(kMsgHostFocus, &CMainFrame::OnHostRefresh)
  ON_REGISTERED_MESSAGE(g_zanFunktionMessage, &CMainFrame::OnZanFunktion)
  ON_COMMAND_RANGE(40003, 40039, &CMainFrame::OnDocumentCommand)
  ON_COMMAND_RANGE(40100, 40125, &CMainFrame::OnPositionCommand)
  ON_COMMAND(kCmdToggleAnsatz, &CMainFrame::OnToggleAnsatz)
  ON_COMMAND(kAnsatzAktualisierenCommand, &CMainFrame::OnAnsatzAktualisieren)
  ON_COMMAND(40206, &CMainFrame::OnAnsatzUebersicht)
  ON_COMMAND(40207, &CMainFrame::OnCalcPrint)
  ON_COMMAND(40208, &CMainFrame::OnAnsatzKopieren)
  ON_COMMAND(40209, &CMainFrame::OnAnsatzLoeschen)
  ON_COMMAND_RANGE(40220, 40233, &CMainFrame::OnTemplateCommand)
  ON_COMMAND(40235, &CMainFrame::OnLvBearbeiten)
  ON_COMMAND_RANGE(40240, 40260, &CMainFrame::OnEditionCommand)
  ON_COMMAND_RANGE(40300, 40399, &CMainFrame::OnEditionCommand)
END_MESSAGE_MAP()

void RegisterMainFrameMessages() { g_zanFunktionMessage = RegisterWindowMessage("zanFunktion"); }

CMainFrame::CMainFrame(const FeeOrdinanceDescriptor::Parameters& parameters)
    : CZANSDIMainWnd(RUNTIME_CLASS(SECToolBar)), parameters_(parameters) {}

CMainFrame::CMainFrame() : CMainFrame(GetKoParameter()) {}

// A frame still owning its window destroys it here, so OnDestroy's clean-up also runs on this
// path.
CMainFrame::~CMainFrame() {
  if (m_hWnd != nullptr) DestroyWindow();
}

int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  if (CZANSDIMainWnd::OnCreate(create) == -1) return -1;
  if (!CreateBars()) return -1;

  // When the description cannot be attached the form is released and mainForm_ stays null, which
  // every form-dependent method below checks.
  auto* form = new CRechMainDialog;
  if (form->AttachDescription("RechHauptDialog", this) == 0) {
    mainForm_ = form;
    mainForm_->ShowWindow(SW_SHOW);
    RecalcLayout();
  } else {
    CUIWnd::Release(form);
  }
  display_ = new CAnsatzAnzeigenDlg;
  // Closed by the user, it is hidden as "Ansatz anzeigen" hides it, tick and button too.
  display_->SetCloseHandler([this] { ShowDisplayWindow(false); });
  documentFlag_ = false;

  // Status messages of three kinds go to the status bar's window until OnDestroy removes the pipe.
  statusSink_.Attach(statusBar_.m_hWnd, 0);
  CTMsgPipeHandler::GetCurrent().AddPipe(&statusSink_, kStatusKinds, 99, CMsgPipeToStatus::kChannel);
  blinkText_ = std::make_unique<StatusBlinkText>(statusBar_);
  SetRecordAccessNotifier(blinkText_.get());
  SetAnsatzAnzeige(this);
  InstallStundenFlag(this);
  InstallAnsatzAktualisieren(this);
  return 0;
}

bool CMainFrame::CreateBars() {
  SECToolBarManager& manager = GetToolBarManager();
  manager.SetButtonSize(CSize(32, 32));
  // The toggle command gets the toggle-button class, which lets ShowDisplayWindow set its pressed
  // state through InformBtns.
  manager.SetButtonMap({{kCmdToggleAnsatz, &ZANToggleBtn::classRecord, {kCmdToggleAnsatz}}});
  for (const UINT images : kToolBarResources) LoadToolBarResource(manager, images);
  // A missing command list still defines the standard bar, only without buttons.
  const std::vector<UINT>* standard = qv::FindToolBarResource(kStandardBarResource);
  manager.DefineBar(kStandardBarId, "Standard", standard ? *standard : std::vector<UINT>());

  static constexpr UINT kIndicators[] = {ID_SEPARATOR};
  // A single stretching pane without border fills the whole status bar.
  if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 1)) return false;
  statusBar_.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 100);
  statusBar_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(SYSTEM_FONT)));
  return true;
}

bool CMainFrame::CreateMainWindow(const CString& title) { return CreateMainWindow(kMainFrameResource, title) != FALSE; }

BOOL CMainFrame::CreateMainWindow(UINT resourceId, const char* title) {
  // Accelerators are loaded only once, even when the window is created again.
  if (m_hAccelTable == nullptr) m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(resourceId));
  if (!LoadFrame(resourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  m_strTitle = title;
  SetWindowText(title);
  BuildMenus();
  BuildPositionBar();
  // Runs after the menus are built, because ShowDisplayWindow sets a check mark in the menu.
  RestoreWindowState();
  return TRUE;
}

void CMainFrame::RestoreWindowState() {
  // Held for the whole function so that both the placements and GetProfileInt use the per-user
  // file.
  UserProfile profile;
  if (CQvAppBase* app = GetQvApp()) {
    app->RestorePlacement(this, kFrameSection);
    CRect stored;
    // The frame's rectangle is taken before MakeRoomForMainForm may grow it, so the comparison
    // below uses the rectangle as stored.
    GetWindowRect(&stored);
    MakeRoomForMainForm();
    if (display_ != nullptr) {
      app->RestorePlacement(display_, kDisplaySection);
      // Both placements default to the same rectangle (and were stored so): a display window
      // exactly on the frame as stored lies under it, out of sight.
      CRect display;
      display_->GetWindowRect(&display);
      if (stored == display) PlaceDisplayBesideFrame();
    }
  }
  // Without an application, or without the key, the display window is shown.
  const bool shown = profile.App() == nullptr || profile.App()->GetProfileInt(kFrameSection, kDisplayKey, 1) != 0;
  ShowDisplayWindow(shown);
  const CString section = BarStateSection();
  LoadBarState(section);
  GetToolBarManager().LoadState(section);
}

void CMainFrame::MakeRoomForMainForm() {
  // A maximised or minimised frame keeps its size.
  if (mainForm_ == nullptr || mainForm_->GetDescription() == nullptr || ::IsZoomed(m_hWnd) || ::IsIconic(m_hWnd)) return;
  RecalcLayout();
  RECT natural = mainForm_->GetDescription()->GetLayout().measured;
  // The form's measured layout is in hundredths and is turned into screen units before comparing.
  RectFromHundredths(natural);
  CRect pane;
  mainForm_->GetWindowRect(&pane);
  // Only growth counts: a pane larger than the form needs leaves the frame as it is.
  const int wider = std::max<int>(0, (natural.right - natural.left) - pane.Width());
  const int taller = std::max<int>(0, (natural.bottom - natural.top) - pane.Height());
  if (wider == 0 && taller == 0) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(m_hWnd, &placement)) return;
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT& rect = placement.rcNormalPosition;
  // For example, a frame from 100 to 900 that must grow by 300 on a work area 0 to 1024 wide
  // becomes 1024 wide and moves to left 0, so it stays inside the work area.
  const int width = std::min<int>(rect.right - rect.left + wider, work.right - work.left);
  const int height = std::min<int>(rect.bottom - rect.top + taller, work.bottom - work.top);
  rect.left = std::max<int>(work.left, std::min<int>(rect.left, work.right - width));
  rect.top = std::max<int>(work.top, std::min<int>(rect.top, work.bottom - height));
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  ::SetWindowPlacement(m_hWnd, &placement);
}

void CMainFrame::PlaceDisplayBesideFrame() {
  constexpr int kWidth = 640;  // the default placement's size
  constexpr int kHeight = 480;
  constexpr int kLeast = 200;  // narrower than this, the room beside or below is not taken
  CRect frame;
  GetWindowRect(&frame);
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int caption = ::GetSystemMetrics(SM_CYCAPTION);
  // The fallback puts the display window one caption height down and to the right of the frame's
  // corner.
  RECT rect{frame.left + caption, frame.top + caption, frame.left + caption + kWidth, frame.top + caption + kHeight};
  // For example, a frame ending at 800 on a work area ending at 1280 leaves 480 free, so the
  // window goes to the right and is min(640, 480) = 480 wide. With less than 200 free on the right
  // the room below is tried.
  if (work.right - frame.right >= kLeast)
    rect = {frame.right, frame.top, frame.right + std::min<int>(kWidth, work.right - frame.right), frame.top + kHeight};
  else if (work.bottom - frame.bottom >= kLeast)
    rect = {frame.left, frame.bottom, frame.left + kWidth, frame.bottom + std::min<int>(kHeight, work.bottom - frame.bottom)};
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  placement.showCmd = SW_SHOWNORMAL;
  placement.rcNormalPosition = rect;
  ::SetWindowPlacement(display_->m_hWnd, &placement);
}

void CMainFrame::ShowDisplayWindow(bool show) {
  // The check mark first: hiding activates the frame, which shows a checked display window.
  if (HMENU menu = ::GetMenu(m_hWnd)) ::CheckMenuItem(menu, kCmdToggleAnsatz, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
  // SW_SHOWNA shows the window without taking the activation from the frame.
  if (display_ != nullptr && display_->m_hWnd != nullptr) display_->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  BYTE state = show ? 1 : 0;
  // The toolbar's toggle button is set to the same state as the menu check.
  GetToolBarManager().InformBtns(kCmdToggleAnsatz, ZANToggleBtn::kSetToggled, &state);
}

bool CMainFrame::IsDisplayChecked() const {
  HMENU menu = ::GetMenu(m_hWnd);
  // The check mark is the only record of whether the display should be shown, and without a menu
  // it counts as unchecked.
  return menu != nullptr && (::GetMenuState(menu, kCmdToggleAnsatz, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void CMainFrame::OnClose() {
  // A refused close keeps the window open and leaves the stored window state untouched.
  if (!SaveBeforeClose()) return;
  SaveWindowState();
  CZANSDIMainWnd::OnClose();
}

bool CMainFrame::SaveBeforeClose() {
  if (mainForm_ != nullptr && mainForm_->m_hWnd != nullptr) {
    // What was typed counts, also in the field the cursor is still in; a value the form
    // refuses keeps the frame open with that field focused.
    if (const int refused = mainForm_->TakeOverInput(); refused != 0) {
      // A positive answer is a child id to focus; any other nonzero answer keeps the frame open
      // without moving the focus.
      if (refused > 0) mainForm_->SetFocusToChild(refused);
      return false;
    }
    mainForm_->OnMainFieldChanged(CRechMainDialog::kAnsatzName);
  }
  // A save that fails here would lose the calculation once the window is gone.
  if (!SaveAnsatz() && !AskYes("Trotzdem beenden?")) return false;
  // Tells OnDestroy that the calculation has already been saved, so it is not saved a second time.
  closeSaved_ = true;
  return true;
}

void CMainFrame::SaveWindowState() {
  UserProfile profile;
  if (CQvAppBase* app = GetQvApp()) {
    app->SavePlacement(this, kFrameSection);
    // A hidden display window keeps the placement stored last time.
    if (display_ != nullptr && display_->IsWindowVisible()) app->SavePlacement(display_, kDisplaySection);
  }
  if (profile.App() != nullptr) profile.App()->WriteProfileInt(kFrameSection, kDisplayKey, IsDisplayChecked() ? 1 : 0);
  const CString section = BarStateSection();
  SaveBarState(section);
  GetToolBarManager().SaveState(section);
}

void CMainFrame::OnDestroy() {
  // A destruction that skipped the close path still stores the calculation, without asking
  // anything.
  if (!closeSaved_ && mainForm_ != nullptr && mainForm_->m_hWnd != nullptr) {
    mainForm_->OnMainFieldChanged(CRechMainDialog::kAnsatzName);
    SaveAnsatz();
  }
  // Every registration made in OnCreate is removed before the child windows are destroyed.
  SetAnsatzAnzeige(nullptr);
  InstallStundenFlag(nullptr);
  InstallAnsatzAktualisieren(nullptr);
  SetRecordAccessNotifier(nullptr);
  CTMsgPipeHandler::GetCurrent().RemovePipe(&statusSink_);
  // Detaching the sink's window keeps it from writing to a status bar that is being destroyed.
  statusSink_.Attach(nullptr, 0);
  if (display_ != nullptr) {
    if (display_->m_hWnd != nullptr) display_->DestroyWindow();
    // The member is set to null before the release, so later checks in this frame find no display
    // window.
    CUIWnd::Release(std::exchange(display_, nullptr));
  }
  if (mainForm_ != nullptr) {
    if (mainForm_->m_hWnd != nullptr) mainForm_->DestroyWindow();
    CUIWnd::Release(std::exchange(mainForm_, nullptr));
  }
  CZANSDIMainWnd::OnDestroy();
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CZANSDIMainWnd::OnActivate(state, other, minimized);
  // Only an activation brings the display window back behind the frame; deactivation does nothing.
  if (state == WA_ACTIVE || state == WA_CLICKACTIVE) ShowDisplayBehindFrame();
}

// Restored, the frame shows the display window it hid as it was minimised at once: under a
// dialog open over it the frame is not activated before the dialog closes, and the hidden
// display window would miss what the dialog stores.
void CMainFrame::OnSize(UINT type, int width, int height) {
  CZANSDIMainWnd::OnSize(type, width, height);
  if (display_ == nullptr || display_->m_hWnd == nullptr) return;
  if (type == SIZE_MINIMIZED)
    displayHiddenByMinimise_ = display_->ShowWindow(SW_HIDE) != FALSE;
  else if (std::exchange(displayHiddenByMinimise_, false))
    ShowDisplayBehindFrame();
}

void CMainFrame::ShowDisplayBehindFrame() {
  // Inserting after the frame puts the display window directly below it in z-order, shown without
  // activating it.
  if (display_ == nullptr || display_->m_hWnd == nullptr || !IsDisplayChecked()) return;
  ::SetWindowPos(display_->m_hWnd, m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int CMainFrame::OnMouseActivate(CWnd*, UINT, UINT) {
  const HWND focus = ::GetFocus();
  // When the focus is in the display window's text field, a click on the frame activates the frame
  // and the click itself is discarded.
  const bool displayText = display_ != nullptr && display_->m_hWnd != nullptr && focus != nullptr &&
                           focus == ::GetDlgItem(display_->m_hWnd, CAnsatzAnzeigenDlg::kTextField);
  return displayText ? MA_ACTIVATEANDEAT : MA_ACTIVATE;
}

// Answers TRUE without painting, so the frame's background is never erased.
BOOL CMainFrame::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CMainFrame::OnZanFunktion(WPARAM wParam, LPARAM lParam) {
  // Other functions, and calls without a text pointer, are ignored and answer 0.
  if (LOWORD(wParam) != kFunctionShowText || lParam == 0) return 0;
  const auto* text = reinterpret_cast<const char*>(lParam);
  // High word 0 writes the whole status line; any other value names the pane that gets the text.
  if (HIWORD(wParam) == 0) statusBar_.SetWindowText(text);
  else statusBar_.SetPaneText(HIWORD(wParam), text);
  return 0;
}

// Posting lets the update run after the current message has finished.
void CMainFrame::PostAnsatzAktualisieren() { PostMessage(WM_COMMAND, kAnsatzAktualisierenCommand, 0); }

CUIDBCombo* CMainFrame::GetAuftragCombo() { return mainForm_ != nullptr ? mainForm_->GetAuftragCombo() : nullptr; }

bool CMainFrame::SetAuftrag(const CString& nummer) {
  if (mainForm_ == nullptr) return false;
  mainForm_->SetChildString(CRechMainDialog::kAuftrag, nummer);
  CString shown;
  // Succeeds only when the field shows exactly the given number afterwards, so a number the field
  // does not take gives false.
  return mainForm_->GetChildString(CRechMainDialog::kAuftrag, shown) == 0 && shown == nummer;
}

void CMainFrame::OnMainFieldChanged(int field) {
  if (mainForm_ != nullptr) mainForm_->OnMainFieldChanged(field);
}

void CMainFrame::FocusField(int field) {
  // A field number maps to the child with id field + 100.
  if (mainForm_ != nullptr) mainForm_->FocusChild(field + 100, FALSE);
}
