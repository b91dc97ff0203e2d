// The main frame's commands: validation of the main form, the position and side-dialog
// commands, the documents, the stored calculations, the display window and the host's messages.

#include <utility>

#include "base/MessageBeep.h"
#include "base/MsgPipe.h"
#include "base/OemText.h"
#include "calc/AnsatzAnzeigenDlg.h"
#include "calc/AnsatzDialog.h"
#include "calc/AnsatzKopierenDialog.h"
#include "calc/LVBearbeitenDialog.h"
#include "calc/LVKaufArtikelDialog.h"
#include "calc/PauschalDialog.h"
#include "calc/RechMainDialog.h"
#include "calc/StundenDialog.h"
#include "calc/ZeitDialog.h"
#include "controls/ZANToggleBtn.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DocumentWriter.h"
#include "engine/EngineServices.h"
#include "engine/InstallationFile.h"
#include "engine/NekoListe.h"
#include "engine/RechAnsatz.h"
#include "platform/win32/WindowTree.h"
#include "shell/MainFrame.h"
#include "shell/MainFramePreview.h"
#include "shell/QvAppBase.h"
#include "shell/TemplateCommand.h"
#include "shell/WriteInvoices.h"

namespace {

constexpr UINT kCmdSchlussrechnung = 40003;
constexpr UINT kCmdNebenrechnung = 40004;
constexpr UINT kCmdPauschal = 40121;
constexpr UINT kCmdZeitabrechnung = 40123;
constexpr UINT kCmdStunden = 40124;
constexpr UINT kCmdArtikel = 40125;
// The position menu's commands form one range, so an id maps to entry id - kFirstPositionCommand;
// a menu of 8 entries starting at F ends at F + 7, index 0 to 7.
constexpr UINT kLastPositionMenuCommand = kFirstPositionCommand + kPositionMenuSize - 1;

// The host's incidental-cost editor: the order, then the window to answer.
constexpr UINT kMsgHostNebenkosten = 1616;
// Both host messages carry the same code; the first sends the order's id, the second this frame's
// window handle.
constexpr UINT kMsgHostNebenkostenFenster = 1633;
constexpr WPARAM kHostNebenkostenCode = 33140;

constexpr int kFestpreisEditable = 3;
constexpr int kFestpreisReadOnly = 2;

}  // namespace

int CMainFrame::ValidateMainForm(bool stay) {
  // Without a main form window there is nothing to take over, and the command goes on.
  if (mainForm_ == nullptr || mainForm_->m_hWnd == nullptr) return 0;
  // The field the focus leaves for field 1 is taken over now, its handler included, and
  // not when the form hears of the move later (inside a document's print dialog, say): the
  // command works on what the form shows. A value the field or its handler refused keeps
  // the focus there (the return field the form holds it in) and stops the command.
  const HWND auftragField = ::GetDlgItem(mainForm_->m_hWnd, CRechMainDialog::kAuftrag + 100);
  if (!stay && (mainForm_->CommitFocusChange(auftragField, false) == -1 || mainForm_->GetPendingReturnField() != 0))
    return -1;
  mainForm_->FlushInput();
  CString auftrag;
  mainForm_->GetChildString(CRechMainDialog::kAuftrag, auftrag);
  const CAuftragKontext* kontext = GetAuftragKontext();
  // The order is taken over before the number, because the number is only looked up within the
  // order that is current; a non-zero answer of the field's handler stops the command and is
  // passed on.
  if (kontext == nullptr || auftrag != kontext->GetAuftragNummer()) {
    if (const int result = mainForm_->OnMainFieldChanged(CRechMainDialog::kAuftrag); result != 0) return result;
  }
  int32_t nummer = 0;
  mainForm_->GetChildLong(CRechMainDialog::kAnsatzNummer, nummer);
  const CRechAnsatz* ansatz = GetCurrentRechAnsatz();
  if (ansatz == nullptr || nummer != ansatz->GetNummer()) {
    if (const int result = mainForm_->OnMainFieldChanged(CRechMainDialog::kAnsatzNummer); result != 0) return result;
  }
  if (!stay) FocusField(CRechMainDialog::kAuftrag);
  // Runs only when every step above passed, so a stopped command keeps the old field values.
  mainForm_->KeepFieldValues();
  return 0;
}

bool CMainFrame::ReadAuftragField() {
  mainForm_->FlushInput();
  CString auftrag;
  // Only a positive result is an input error; zero or less lets the field pass.
  if (const int error = mainForm_->GetChildString(CRechMainDialog::kAuftrag, auftrag); error > 0) {
    mainForm_->ReportInputError(error);
    FocusField(CRechMainDialog::kAuftrag);
    return false;
  }
  return true;
}

void CMainFrame::RefreshPreview() {
  // The main form's handlers refresh too; one refresh at a time.
  static bool busy = false;
  if (busy) return;
  busy = true;
  // Done clears busy on every return, the early one after a failed field read included, so a
  // refused order does not block later refreshes.
  struct Done {
    ~Done() { busy = false; }
  } done;
  if (mainForm_ != nullptr && mainForm_->m_hWnd != nullptr && !ReadAuftragField()) return;
  // A hidden display window is not rendered; showing it later goes through this method again.
  if (display_ != nullptr && display_->m_hWnd != nullptr && display_->IsWindowVisible()) {
    CString text;
    RenderAnsatzAnzeige(text);
    ::SetDlgItemText(display_->m_hWnd, CAnsatzAnzeigenDlg::kTextField, PreviewText(text));
  }
  // Without the installation flag FP_EDIERBAR the fixed price stays read-only.
  if (mainForm_ != nullptr && mainForm_->m_hWnd != nullptr)
    mainForm_->SetChildAccess(CRechMainDialog::kFestpreis,
                              GetInstallationFlag("FP_EDIERBAR", false) ? kFestpreisEditable : kFestpreisReadOnly);
}

void CMainFrame::RefreshAnsatzAnzeige() {
  if (mainForm_ != nullptr) mainForm_->FollowAnsatz();
  RefreshPreview();
}

void CMainFrame::OnDocumentCommand(UINT id) {
  if (ValidateMainForm(false) != 0) return;
  struct Running {
    bool& running;
    explicit Running(bool& flag) : running(flag) { running = true; }
    ~Running() { running = false; }
  };
  {
    // The flag is cleared as the block ends, before the deferred reload, so a reload the host asks
    // for during it runs at once.
    Running running(documentRunning_);
    WriteDocuments(id);
  }
  // std::exchange clears the pending flag while testing it, so any number of reloads asked for
  // during the documents run once.
  if (std::exchange(reloadPending_, false)) OnAnsatzAktualisieren();
}

void CMainFrame::WriteDocuments(UINT id) {
  WriteInvoices(id, documentFlag_);
  // The hook runs only for the two invoice commands, only when documentFlag_ is set, and only when
  // one is given.
  if (documentFlag_ && (id == kCmdSchlussrechnung || id == kCmdNebenrechnung) && parameters_.afterDocumentHook)
    parameters_.afterDocumentHook();
}

void CMainFrame::OnTemplateCommand(UINT id) { OpenTemplateOfCommand(id); }

void CMainFrame::OnPositionCommand(UINT id) {
  if (ValidateMainForm(false) != 0) return;
  if (id >= kFirstPositionCommand && id <= kLastPositionMenuCommand) {
    const PositionMenuEntry& entry = parameters_.positionMenu[id - kFirstPositionCommand];
    // An entry without a factory does nothing, and documentFlag_ stays as it was.
    if (!entry.factory) return;
    entry.factory();
    documentFlag_ = false;
    return;
  }
  if (id == kCmdNebenkosten) {
    CQvAppBase* app = GetQvApp();
    if (app == nullptr) return;
    app->SendToHost(kMsgHostNebenkosten, kHostNebenkostenCode, GetAuftragId(), true, false);
    app->SendToHost(kMsgHostNebenkostenFenster, kHostNebenkostenCode, reinterpret_cast<LPARAM>(m_hWnd), true, false);
    return;
  }
  RunSideDialog(id);
}

void CMainFrame::RunSideDialog(UINT id) {
  switch (id) {
    case kCmdPauschal:
      RunPauschalDialog();
      documentFlag_ = false;
      break;
    case kCmdZeitabrechnung:
      if (const auto& hook = parameters_.timeBillingHook) {
        hook();
      } else {
        CZeitDialog dialog;
        dialog.RunFormModal("Zeitabrechnung", nullptr);
      }
      documentFlag_ = false;
      break;
    case kCmdStunden: {
      CStundenDialog dialog;
      dialog.RunFormModal("Stunden", nullptr);
      // stundenFlag_ is set by the dialog through SetStundenFlag; only then are the travel costs
      // recomputed and shown.
      if (stundenFlag_) {
        RecalcReisekosten();
        if (mainForm_ != nullptr) mainForm_->FollowAnsatz();
        RefreshPreview();
      }
      documentFlag_ = false;
      break;
    }
    case kCmdArtikel:
      // Article purchases leave documentFlag_ as it is, unlike the other side dialogs.
      if (ValidateMainForm(false) != 0) return;
      RunLVKaufArtikelDialog();
      break;
    // Commands not handled here are ignored.
    default:
      break;
  }
}

void CMainFrame::OnToggleAnsatz() {
  if (ValidateMainForm(false) != 0 || mainForm_ == nullptr) return;
  if (!ReadAuftragField()) return;
  // The window is shown when it does not exist, has no window yet or is hidden, and hidden
  // otherwise.
  const bool show = display_ == nullptr || display_->m_hWnd == nullptr || !display_->IsWindowVisible();
  ShowDisplayWindow(show);
  // Comes after the show, because RefreshPreview renders only into a visible display window.
  RefreshPreview();
}

void CMainFrame::OnAnsatzAktualisieren() {
  // The incidental costs are reloaded and the header marked changed, so the preview is computed
  // from the new totals.
  if (CNekoListe* nebenkosten = GetNekoListe()) nebenkosten->LoadNebenkosten(true);
  SetKopfGeaendert();
  RefreshPreview();
}

LRESULT CMainFrame::OnHostReload(WPARAM, LPARAM) {
  // Between two bearers' documents a reload would bill them from different totals.
  if (documentRunning_) {
    reloadPending_ = true;
    return 0;
  }
  OnAnsatzAktualisieren();
  return 0;
}

LRESULT CMainFrame::OnHostRefresh(WPARAM, LPARAM) {
  FocusField(CRechMainDialog::kAuftrag);
  return 0;
}

void CMainFrame::OnAnsatzUebersicht() {
  // The calculation is saved before the overview; without a main form the overview runs but its
  // choice is not shown anywhere.
  SaveAnsatz();
  if (mainForm_ == nullptr) {
    RunAnsatzUebersicht();
    return;
  }
  if (ValidateMainForm(false) != 0) return;
  const int32_t nummer = RunAnsatzUebersicht();
  // A number below 1 means nothing was chosen, and the form keeps its fields.
  if (nummer < 1) return;
  mainForm_->SetChildLong(CRechMainDialog::kAnsatzNummer, nummer);
  mainForm_->OnMainFieldChanged(CRechMainDialog::kAnsatzNummer);
  FocusField(CRechMainDialog::kAnsatzNummer);
}

void CMainFrame::OnAnsatzKopieren() {
  if (ValidateMainForm(false) != 0) return;
  SaveAnsatz();
  CAnsatzKopierenDialog dialog;
  // Only the answer 1 copies into the form; order before number, so the number is found within the
  // target order.
  if (dialog.RunFormModal("AnsatzKopieren", nullptr) != 1 || mainForm_ == nullptr) return;
  mainForm_->SetChildString(CRechMainDialog::kAuftrag, dialog.GetZielAuftragNummer());
  mainForm_->OnMainFieldChanged(CRechMainDialog::kAuftrag);
  mainForm_->SetChildLong(CRechMainDialog::kAnsatzNummer, dialog.GetZielNummer());
  mainForm_->OnMainFieldChanged(CRechMainDialog::kAnsatzNummer);
  FocusField(CRechMainDialog::kAnsatzNummer);
}

void CMainFrame::OnAnsatzLoeschen() {
  if (mainForm_ == nullptr || mainForm_->m_hWnd == nullptr) return;
  // The focus stays where it is for the question.
  if (ValidateMainForm(true) != 0) return;
  int32_t nummer = 0;
  mainForm_->GetChildLong(CRechMainDialog::kAnsatzNummer, nummer);
  // The number is read before the question, so the answer refers to what the form showed then.
  if (!ConfirmDelete()) return;
  // A save that failed or was refused has told why; what was confirmed is no longer what
  // is stored, so nothing is deleted.
  if (!SaveAnsatz()) return;
  CRechAnsatz& ansatz = *GetCurrentRechAnsatz();
  CRechAnsatz::DeleteResult result = CRechAnsatz::DeleteResult::kDeleted;
  // Number 0 deletes every calculation of the order; any other deletes that one calculation only.
  if (nummer != 0) {
    // The calculation on screen is deleted as it was loaded, so that a change saved
    // elsewhere since is never deleted unseen; another number is loaded first.
    const bool shown = ansatz.GetAuftragId() == GetAuftragId() && ansatz.GetNummer() == nummer;
    // A calculation shown but never stored, or one that does not load, counts as not existing.
    if (shown ? !ansatz.IsStored() : !ansatz.Load(GetAuftragId(), nummer)) {
      PrintMessageBeep("Ansatz existiert nicht");
      return;
    }
    result = ansatz.DeleteChecked();
  } else {
    result = ansatz.DeleteAllOfOrder();
  }
  // After a conflict the user is offered a reload; any result other than kDeleted leaves the form
  // as it was.
  if (result == CRechAnsatz::DeleteResult::kConflict) OfferReloadAfterDeleteConflict(ansatz);
  if (result != CRechAnsatz::DeleteResult::kDeleted) return;
  mainForm_->ClearChild(CRechMainDialog::kAnsatzNummer);
  FocusField(CRechMainDialog::kAnsatzNummer);
  // The cleared number goes through the field's handler, so the form and preview follow the
  // deletion.
  mainForm_->OnMainFieldChanged(CRechMainDialog::kAnsatzNummer);
  documentFlag_ = false;
}

void CMainFrame::OnLvBearbeiten() {
  CLVBearbeitenDialog dialog;
  dialog.RunFormModal("LVBearbeiten", nullptr);
}

void CMainFrame::OnCalcPrint() {
  if (ValidateMainForm(false) != 0) return;
  // The hook hears 1 when documentFlag_ is set, else 0, and is skipped when none is given.
  if (const auto& hook = parameters_.calcPrintHook) hook(documentFlag_ ? 1 : 0);
}

void CMainFrame::OnEditionCommand(UINT id) {
  if (ValidateMainForm(false) != 0) return;
  // The command id is handed on as is; without the hook the command does nothing after validation.
  if (const auto& hook = parameters_.editionCommandHook) hook(static_cast<int>(id));
}
