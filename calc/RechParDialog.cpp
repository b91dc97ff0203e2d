/*
 * Drives the position dialogs of a calculation. OnCreate loads the first block, and OnInitDialog
 * shows it. The page, store, OK and delete commands go through SaveOnLeave, ReadAndStore and
 * StoreCurrent around the virtual load, store and read hooks. The kHeaderControls table maps each
 * header control to a group and a role, and ShowHeader and ReadHeader use it to copy values
 * between those controls and the record bound with SetRecord. The loaded_ flag records whether the
 * shown block came from storage, which decides between showing the block and preparing defaults.
 */
#include "calc/RechParDialog.h"

#include <optional>

#include "base/MsgPipe.h"
#include "calc/AnsatzAnzeige.h"
#include "controls/UITable.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/EngineServices.h"
#include "forms/UICtrl.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/WindowTree.h"

using namespace qv::literals;

namespace {

// The three kinds of header field a control can show: the number (a flag or count), the amount,
// and the switch, which the control shows inverted.
enum class HeaderRole { kNumber, kAmount, kSwitch };

// Links a header control's window id to the group (0 or 1, an index into header_) whose binding it
// uses, and to the role it plays there.
struct HeaderControl {
  int windowId;
  int group;
  HeaderRole role;
};

// In the order ReadHeader reads them, so a later control of the same field wins.
constexpr HeaderControl kHeaderControls[] = {
    {20003, 0, HeaderRole::kSwitch}, {20103, 0, HeaderRole::kSwitch}, {20001, 0, HeaderRole::kNumber},
    {20101, 0, HeaderRole::kNumber}, {20008, 0, HeaderRole::kNumber}, {20108, 0, HeaderRole::kNumber},
    {20002, 0, HeaderRole::kAmount}, {20102, 0, HeaderRole::kAmount}, {20004, 1, HeaderRole::kNumber},
    {20104, 1, HeaderRole::kNumber}, {20007, 1, HeaderRole::kNumber}, {20107, 1, HeaderRole::kNumber},
    {20005, 1, HeaderRole::kAmount}, {20105, 1, HeaderRole::kAmount}, {20006, 1, HeaderRole::kSwitch},
    {20106, 1, HeaderRole::kSwitch},
};

// The header numbers' check boxes and the amounts that follow them, in both sets of window
// ids (the forms of the editions that bind amounts use the second).
struct HeaderFlag {
  int number;
  int amount;
};

// Returns the check box and its amount for a number check box of either group in either id set.
// Any other id, including an amount's, gives nullopt, so OnCommand ignores it.
std::optional<HeaderFlag> HeaderFlagOf(int windowId) {
  constexpr HeaderFlag kFlags[] = {{20001, 20002}, {20101, 20102}, {20004, 20005}, {20104, 20105}};
  for (const HeaderFlag& flag : kFlags)
    if (flag.number == windowId) return flag;
  return std::nullopt;
}

// Controls are addressed by number: window id - 100.
constexpr int ControlOf(int windowId) { return windowId - 100; }

// Only children whose dialog ids lie in 101 to 32767 count as fields for ClearFieldsBelow.
constexpr int kFirstFieldId = 101;
constexpr int kLastFieldId = 32767;

void StatusText(std::string_view text) { CTMsgPipeHandler::GetCurrent().StatusText("%s", text); }

// Empties the field controls of the window's subtree. A table keeps its columns, and
// controls without a field (command buttons, labels) keep their captions.
void ClearFieldsBelow(HWND parent) {
  // Recurses depth first through every child. A table is skipped together with its whole subtree,
  // because the continue comes before the recursive call.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CUIWnd* control = CUIWndFromHwnd(child);
    if (dynamic_cast<CUITable*>(control)) continue;
    const int id = ::GetDlgCtrlID(child);
    if (control && control->GetFieldType() != 0 && id >= kFirstFieldId && id <= kLastFieldId)
      control->SetFieldValue(CFeldInhalt());
    ClearFieldsBelow(child);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CRechParDialogBase, CWRechDialog)
  ON_WM_CREATE()
  ON_COMMAND(CRechParDialogBase::kCmdOK, &CRechParDialogBase::OnOKCommand)
  ON_COMMAND(CRechParDialogBase::kCmdStore, &CRechParDialogBase::OnStoreCommand)
  ON_COMMAND(CRechParDialogBase::kCmdDelete, &CRechParDialogBase::OnDeleteCommand)
  ON_COMMAND(CRechParDialogBase::kCmdPrevious, &CRechParDialogBase::OnPreviousCommand)
  ON_COMMAND(CRechParDialogBase::kCmdNext, &CRechParDialogBase::OnNextCommand)
  ON_COMMAND(CRechParDialogBase::kCmdClose, &CRechParDialogBase::OnCloseCommand)
END_MESSAGE_MAP()

CRechParDialogBase::CRechParDialogBase(int type, int first, int max)
    : type_(type), first_(first), max_(max), current_(first) {}

// The factory's instance has block type 0, first 1 and max 1, so ShowBlock never enables its
// Previous or Next button.
CUIWnd* CRechParDialogBase::CreateUIObject() { return new CRechParDialogBase(0, 1); }

void CRechParDialogBase::BindHeader1(int number, int amount, int switchField) {
  header_[0] = {number, amount, switchField};
}

void CRechParDialogBase::BindHeader2(int number, int amount, int switchField) {
  header_[1] = {number, amount, switchField};
}

// The block is loaded here, before the controls exist. ShowBlock in OnInitDialog reuses this
// result while initialising_ is still true.
int CRechParDialogBase::OnCreate(LPCREATESTRUCT create) {
  const int result = CWRechDialog::OnCreate(create);
  if (result != 0) return result;
  current_ = first_;
  loaded_ = LoadBlock();
  return 0;
}

BOOL CRechParDialogBase::OnInitDialog() {
  const BOOL result = CWRechDialog::OnInitDialog();
  // A description control without a help id (-1) gets 0x10000 plus the block type, e.g. 0x10006
  // for type 6.
  if (CUICtrl* description = GetDescription(); description && description->GetHelpID() == -1)
    description->SetHelpID(0x10000 + type_);
  ShowBlock();
  // From here on, every ShowBlock reloads the block for current_.
  initialising_ = false;
  ClearModified();
  return result;
}

void CRechParDialogBase::ShowBlock() {
  // Previous is enabled only above first_ and Next only below max_, which matches the bounds that
  // Page checks.
  if (CWnd* previous = GetDlgItem(kCmdPrevious)) previous->EnableWindow(first_ < current_);
  if (CWnd* next = GetDlgItem(kCmdNext)) next->EnableWindow(current_ < max_);
  if (!initialising_) loaded_ = LoadBlock();
  if (loaded_) {
    StatusText("gespeicherte Daten gelesen");
    ResetRecordBuffers();
    SetBlockTitle();
    ShowHeader();
    WriteRecord();
    ClearModified();
  } else {
    // The fields are emptied before ClearBlock sets the defaults, so nothing of the previously
    // shown block stays visible.
    ClearFields();
    StatusText("Leerer Abrechnungsblock");
    ClearBlock();
    // Leaving a new block asks whether to store its defaults.
    SetModified(true, false);
  }
}

void CRechParDialogBase::ClearFields() {
  // Pending input is flushed before emptying. With kUIIgnoreModify set, the fields are left as
  // they are.
  FlushDirtyItems();
  if (TestUIFlags(kUIIgnoreModify)) return;
  ClearFieldsBelow(GetSafeHwnd());
}

void CRechParDialogBase::ClearBlock() {
  ResetRecordBuffers();
  SetBlockTitle();
  if (record_) {
    // Group 0's number takes GetKopfUE and group 1's takes GetKopfUN, stored as 1 or 0. Each bound
    // switch field is set to 0, which its control then shows as 1.
    const bool headerFlags[] = {GetKopfUE(), GetKopfUN()};
    for (int group = 0; group < 2; ++group) {
      const HeaderBinding& binding = header_[group];
      if (binding.number != kUnbound) record_->SetNumber(static_cast<size_t>(binding.number), headerFlags[group]);
      if (binding.switchField != kUnbound) record_->SetNumber(static_cast<size_t>(binding.switchField), 0);
    }
  }
  ShowHeader();
  // TableHook runs last, after the header defaults are already in the record and on the form.
  TableHook();
}

void CRechParDialogBase::SetBlockTitle() {
  // Only dialogs with a Previous button page between blocks, so only they get a block suffix in
  // the title.
  if (!GetDlgItem(kCmdPrevious)) return;
  CString title;
  GetWindowText(title);
  // The old suffix goes with the blank before it.
  if (const int bracket = title.Find('['); bracket >= 0) title = title.Left(bracket > 0 ? bracket - 1 : 0);
  SetWindowText(title + CString(qv::Format(" [Block %d]", current_)));
}

int CRechParDialogBase::BoundNumber(const HeaderBinding& binding) const {
  // Returns 0 for an unset number and also for a missing record or binding. Callers use this value
  // to decide the amount's access.
  if (!record_ || binding.number == kUnbound) return 0;
  return static_cast<int>(record_->GetNumber(static_cast<size_t>(binding.number)));
}

void CRechParDialogBase::ShowHeader() {
  if (!record_) return;
  // Both id sets of a group write the same bound field, so they always show the same values.
  for (const HeaderControl& control : kHeaderControls) {
    const HeaderBinding& binding = header_[control.group];
    const int n = ControlOf(control.windowId);
    switch (control.role) {
      case HeaderRole::kNumber:
        if (binding.number != kUnbound) SetChildShort(n, static_cast<int16_t>(BoundNumber(binding)));
        break;
      case HeaderRole::kAmount:
        if (binding.amount == kUnbound) break;
        SetChildLong(n, static_cast<int32_t>(record_->GetNumber(static_cast<size_t>(binding.amount))));
        // The amount gets access 1 while its group's number is non-zero and 2 otherwise. OnCommand
        // applies the same rule when the check box is clicked.
        SetChildAccess(n, BoundNumber(binding) != 0 ? 1 : 2);
        break;
      case HeaderRole::kSwitch:
        if (binding.switchField == kUnbound) break;
        // A switch of 0 in the record shows as 1, and a switch of 1 shows as 0.
        SetChildShort(n, static_cast<int16_t>(1 - record_->GetNumber(static_cast<size_t>(binding.switchField))));
        break;
    }
  }
}

void CRechParDialogBase::ReadHeader() {
  if (!record_) return;
  for (const HeaderControl& control : kHeaderControls) {
    const HeaderBinding& binding = header_[control.group];
    const int n = ControlOf(control.windowId);
    switch (control.role) {
      case HeaderRole::kNumber: {
        if (binding.number == kUnbound) break;
        // The record's value is the default, so a control that fails to read leaves the field
        // unchanged.
        int16_t number = static_cast<int16_t>(BoundNumber(binding));
        if (GetChildShort(n, number) == 0) record_->SetNumber(static_cast<size_t>(binding.number), number);
        break;
      }
      case HeaderRole::kAmount: {
        if (binding.amount == kUnbound) break;
        int32_t amount = 0;
        // An empty control reads as 0; an unreadable one keeps the record's amount.
        if (const int read = GetChildLong(n, amount); read == 0 || read == -1)
          record_->SetNumber(static_cast<size_t>(binding.amount), amount);
        break;
      }
      case HeaderRole::kSwitch: {
        if (binding.switchField == kUnbound) break;
        const size_t field = static_cast<size_t>(binding.switchField);
        // The control shows the switch inverted.
        int16_t shown = static_cast<int16_t>(1 - record_->GetNumber(field));
        // Example: a control that reads 1 stores 0 in the record, and one that reads 0 stores 1.
        if (GetChildShort(n, shown) == 0) record_->SetNumber(field, shown == 0 ? 1 : 0);
        break;
      }
    }
  }
}

bool CRechParDialogBase::LoadRecordBlock(CPositionRecord& record, int serial) const {
  // A non-null block pointer means the block was found. The request always covers the record's
  // full byte size.
  return GetAnsatzBlock(type_, serial, record.Bytes().data(), record.GetSize()) != nullptr;
}

bool CRechParDialogBase::StoreRecordBlock(const CPositionRecord& record, int serial) const {
  // PutAnsatzBlock returns 0 on success.
  return PutAnsatzBlock(type_, serial, record.Bytes().data(), record.GetSize()) == 0;
}

void CRechParDialogBase::DeleteRecordBlock(CPositionRecord& record, int serial) const {
  // Removes the stored block and empties the record so that it matches the missing block.
  DeleteAnsatzBlock(type_, serial, false);
  record.Clear();
}

bool CRechParDialogBase::StoreCurrent() {
  // On failure the error is shown, and loaded_ and the modified state stay as they were, so
  // leaving the block asks again.
  if (!StoreBlock()) {
    CTMsgPipeHandler::GetCurrent().Error("%s", std::string_view("Der Ansatz ist voll: der Block wurde nicht gespeichert"_cp));
    return false;
  }
  loaded_ = true;
  StatusText("Daten gespeichert");
  ClearModified();
  // The calculation display is refreshed after every successful store, as it is after a delete.
  RefreshAnsatzAnzeige();
  return true;
}

bool CRechParDialogBase::ReadAndStore() {
  // The header is read into the record before ReadRecord runs, and it stays there even when
  // ReadRecord reports an error.
  ReadHeader();
  if (const int failed = ReadRecord(); failed != 0) {
    SetFocusToChild(failed);
    return false;
  }
  return StoreCurrent();
}

bool CRechParDialogBase::SaveOnLeave() {
  // An unchanged form, or a No to the question, lets the block be left with any edits dropped. A
  // Yes lets it be left only if the store succeeds.
  if (!IsFormModified() || !AskYes("%s", std::string_view("Geänderte Daten speichern"_cp))) return true;
  return ReadAndStore();
}

void CRechParDialogBase::Page(int step) {
  // Moving below first_ or above max_ is reported as an error and changes nothing.
  if (step < 0 ? current_ <= first_ : current_ >= max_) {
    CTMsgPipeHandler::GetCurrent().Error("Programmfehler");
    return;
  }
  // A failed store keeps current_, so the dialog stays on the block that has the error.
  if (!SaveOnLeave()) return;
  current_ += step;
  // The hooks run after current_ has moved and before ShowBlock loads the new block.
  if (step < 0)
    AfterPrevious();
  else
    AfterNext();
  ShowBlock();
}

void CRechParDialogBase::OnOKCommand() {
  // The form ends with 1 only after the block was read and stored. Otherwise it stays open.
  if (ReadAndStore()) EndForm(1);
}

void CRechParDialogBase::OnStoreCommand() { ReadAndStore(); }

void CRechParDialogBase::OnDeleteCommand() {
  if (!ConfirmDelete()) return;
  CWaitCursor wait;
  DeleteBlock();
  // The form then gets the same defaults as a new empty block, but unlike ShowBlock it is not
  // marked modified.
  loaded_ = false;
  ClearFields();
  ClearBlock();
  RefreshAnsatzAnzeige();
  StatusText("");
}

void CRechParDialogBase::OnPreviousCommand() { Page(-1); }

void CRechParDialogBase::OnNextCommand() { Page(1); }

// Closing sends WM_CLOSE without reading or storing the form here.
void CRechParDialogBase::OnCloseCommand() { SendMessage(WM_CLOSE); }

BOOL CRechParDialogBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only a BN_CLICKED on a header number's check box is handled, and the number is read from the
  // check box right after the click.
  if (const std::optional<HeaderFlag> flag = HeaderFlagOf(LOWORD(wParam)); flag && HIWORD(wParam) == BN_CLICKED) {
    int16_t number = 0;
    GetChildShort(ControlOf(flag->number), number);
    SetChildAccess(ControlOf(flag->amount), number != 0 ? 1 : 2);
  }
  // Every command, whether handled above or not, goes on to the base class.
  return CWRechDialog::OnCommand(wParam, lParam);
}
