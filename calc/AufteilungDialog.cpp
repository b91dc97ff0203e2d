/*
 * Edits the calculation's cost-bearer table through global accessors, bearer i being table row i -
 * 1. The record buffer reads and writes those entries directly and shifts them on insert and
 * delete. It refuses a bearer held twice and negative shares. After a bearer is set, inserted or
 * deleted it recounts, reapplies a computing split kind, repaints and posts a command that shows
 * the share sum again. The dialog binds the buffer to table 140, fills the split-kind list and
 * limits addresses to the order. On leaving the kind control it applies the new kind.
 */
#include "calc/AufteilungDialog.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "calc/FieldSigns.h"
#include "controls/SelectCombo.h"
#include "controls/StringList.h"
#include "controls/UIDBCombo.h"
#include "data/SqlCursor.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "forms/UICtrl.h"
#include "forms/UIInputError.h"
#include "platform/runtime/Format.h"

namespace {

constexpr int kBlockType = kKostentraegerBlockType;
constexpr int kFirstEditionKind = 3;
constexpr int kLastEditionKind = 6;
constexpr DWORD kHelpProgrammfehler = 30369;

struct Bearer {
  int32_t adresse = 0;
  int32_t anteil = 0;
};

// Indexes here are 1-based bearer numbers, as callers pass row + 1.
Bearer BearerAt(int i) { return {GetKostentraegerAdresse(i), GetKostentraegerAnteil(i)}; }

void PutBearer(int i, const Bearer& bearer) { SetKostentraeger(i, bearer.adresse, bearer.anteil); }

}  // namespace

// The table's records.

CAufteilungRecordBuffer::CAufteilungRecordBuffer(CAufteilungDialog& dialog)
    : CTBTabelleRecordBuffer(dialog), dialog_(dialog) {}

int CAufteilungRecordBuffer::ReadRecord(int32_t row) {
  if (row < 0 || row >= kMaxKostentraeger) return -1;
  row_ = row;
  return 0;
}

int CAufteilungRecordBuffer::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (row_ < 0) return -1;
  const int32_t adresse = GetKostentraegerAdresse(row_ + 1);
  switch (fieldId) {
    case kFieldAdresse:
      // A row without a bearer gives key -1, the same value an emptied cell yields in
      // OnFieldChanged.
      value.SetKey(adresse != 0 ? adresse : -1);
      return 0;
    case kFieldAnteil:
      // A row without a bearer shows no share.
      if (adresse != 0)
        value.SetFixpunkt(GetKostentraegerAnteil(row_ + 1));
      else
        value.Clear();
      return 0;
    default:
      return -1;
  }
}

int CAufteilungRecordBuffer::GetFieldAccess(int32_t fieldId) {
  return fieldId == kFieldAnteil && sharesReadOnly_ ? 1 : -1;
}

int CAufteilungRecordBuffer::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  // The record in edit: painting may have read other rows since it began.
  const int32_t row = GetEditRecord() != kNoRecord ? GetEditRecord() : row_;
  if (row < 0 || row >= kMaxKostentraeger) return 0;
  const int i = row + 1;
  switch (fieldId) {
    case kFieldAdresse: {
      // An emptied cell clears the bearer: key -1 is stored as address 0, and the row's share is
      // kept.
      const int32_t key = value.IsEmpty() ? -1 : value.GetKey();
      if (key != -1 && RefusedAsHeldElsewhere(i, key)) return -1;
      SetKostentraeger(i, key == -1 ? 0 : key, GetKostentraegerAnteil(i));
      BearersChanged();
      break;
    }
    case kFieldAnteil: {
      const std::optional<int32_t> share = ReadFixpunktInput(value);
      // An unreadable or negative share is refused with -1 and not stored.
      if (!share || CellRefusedBelowZero(dialog_, fieldId, *share)) return -1;
      SetKostentraegerAnteil(i, *share);
      // Posted rather than shown at once, so the sum updates when the message loop next handles
      // the command.
      dialog_.PostMessage(WM_COMMAND, CAufteilungDialog::kCmdShowSum);
      break;
    }
    default:
      break;
  }
  return 0;
}

int CAufteilungRecordBuffer::WriteRecord(int32_t, int) {
  // Entries are already stored as each cell changes; writing only recounts the bearers.
  UpdateKostentraegerAnzahl();
  return 1;
}

int CAufteilungRecordBuffer::OnDeleteRecord(int32_t row) {
  if (row < 0 || row >= kMaxKostentraeger) return -1;
  // Deleting row 2 (bearer 3) copies bearer 4 into 3, 5 into 4, and so on up to the last, which is
  // then emptied.
  for (int i = row + 1; i < kMaxKostentraeger; ++i) PutBearer(i, BearerAt(i + 1));
  PutBearer(kMaxKostentraeger, {});
  BearersChanged();
  return 0;
}

int CAufteilungRecordBuffer::InsertRow(int32_t row) {
  if (row < 0 || row >= kMaxKostentraeger) return -1;
  // Only a used last entry would be lost, so the user is asked only then; answering no cancels the
  // insert.
  if (GetKostentraegerAdresse(kMaxKostentraeger) != 0 &&
      !AskYes("Beim Einf\xFCgen geht Zeile %d verloren, weiter", kMaxKostentraeger))
    return -1;
  // Shifts from the end downward so that no entry is overwritten before it is copied. Inserting at
  // row 2 moves bearers 3 onward down one and empties bearer 3.
  for (int i = kMaxKostentraeger; i > row + 1; --i) PutBearer(i, BearerAt(i - 1));
  PutBearer(row + 1, {});
  BearersChanged();
  return 0;
}

bool CAufteilungRecordBuffer::RefusedAsHeldElsewhere(int i, int32_t adresse) {
  const int count = GetKostentraegerAnzahl();
  // Only the counted bearers are searched, and bearer i itself is skipped, so entering its own
  // address again is accepted.
  for (int other = 1; other <= count; ++other) {
    if (other == i || GetKostentraegerAdresse(other) != adresse) continue;
    const CString name = GetKostentraegerKurzname(other);
    SetInputErrorText(name.IsEmpty() ? qv::Format("Der Kostentr\xE4ger steht schon in Zeile %d", other)
                                     : qv::Format("%s steht schon in Zeile %d", name.GetString(), other));
    return true;
  }
  return false;
}

void CAufteilungRecordBuffer::BearersChanged() {
  UpdateKostentraegerAnzahl();
  // A new bearer under a computed kind would otherwise keep no share and get no document.
  if (sharesReadOnly_) dialog_.ApplySplitKind();
  InvalidateTable();
  dialog_.PostMessage(WM_COMMAND, CAufteilungDialog::kCmdShowSum);
}

// The dialog.

BEGIN_MESSAGE_MAP(CAufteilungDialog, CRechParDialogBase)
  ON_COMMAND(CAufteilungDialog::kCmdShowSum, &CAufteilungDialog::OnShowSum)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdInsertRow, &CAufteilungDialog::InsertRow)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdDeleteRow, &CAufteilungDialog::DeleteRow)
END_MESSAGE_MAP()

CAufteilungDialog::CAufteilungDialog() : CRechParDialogBase(kBlockType, 1), buffer_(*this) {
  // The split kind is taken from the calculation when the dialog is built, before OnInitDialog
  // reads it.
  buffer_.SetSplitKind(GetAufteilungsart());
}

int RunAufteilungDialog() {
  CAufteilungDialog dialog;
  return RunAufteilungForm(dialog);
}

int RunAufteilungForm(CAufteilungDialog& dialog) {
  // A form result of 2 reloads the bearer table from the calculation and discards the in-place
  // edits; every outcome answers 0.
  if (dialog.RunFormModal("Aufteilung", nullptr) == 2) LoadKostentraeger();
  return 0;
}

BOOL CAufteilungDialog::OnInitDialog() {
  AddRecordBuffer(kTableWindowId, &buffer_);
  const BOOL result = CRechParDialogBase::OnInitDialog();
  const int kind = buffer_.GetSplitKind();
  if (AufteilungsartBerechnetAnteile(kind)) {
    buffer_.SetSharesReadOnly(true);
    // A stored computing kind that cannot be applied is reported through FatalError.
    if (ApplySplitKind() != 0) FatalError(kHelpProgrammfehler, "Programmfehler");
  }
  LimitAddressesToAuftrag();
  FillSplitKinds();
  SetChildLong(kSplitKindControl, kind);
  ShowSum();
  buffer_.Reset();
  ClearModified();
  return result;
}

void CAufteilungDialog::LimitAddressesToAuftrag() {
  auto* addresses = dynamic_cast<CUIDBCombo*>(FindChild(CAufteilungRecordBuffer::kFieldAdresse));
  if (!addresses) return;
  const CAuftragKontext* kontext = GetAuftragKontext();
  const std::vector<LONG> ids = kontext ? kontext->GetAuftragIds() : std::vector<LONG>{};
  qv::DbParams params;
  // Builds an IN condition on the order column from the context's order ids and puts their values
  // into params; with no context the id list is empty.
  const std::string condition = CSqlCursor::InCondition(DbName("#Auftrag"), ids, params);
  addresses->SetWhereClause(condition, params);
}

void CAufteilungDialog::FillSplitKinds() {
  // The list sits at the control id plus 100, as table window 140 belongs to control 40.
  auto* kinds = dynamic_cast<CSelectCombo*>(FindChild(kSplitKindControl + 100));
  if (!kinds) return;
  if (const CUICtrl* description = kinds->GetDescription()) FillListFromStringList(*kinds, *description);
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  if (!descriptor || !descriptor->parameters.splitCallback) return;
  for (int kind = kFirstEditionKind; kind <= kLastEditionKind; ++kind) {
    std::array<char, 256> name{};
    // The edition's callback writes the kind's name into the zero-filled buffer; an empty name
    // leaves that kind out of the list.
    descriptor->parameters.splitCallback(-3, kind, name.data());
    if (name[0] == '\0') continue;
    const int item = kinds->AddString(name.data());
    kinds->SetItemData(item, static_cast<DWORD_PTR>(kind));
  }
}

int CAufteilungDialog::ApplySplitKind() {
  if (AufteilungsartAnwenden(buffer_.GetSplitKind())) return 0;
  CTMsgPipeHandler::GetCurrent().Error("%s", kTextFalscheAufteilungsart);
  return -1;
}

int CAufteilungDialog::OnReturnField(int control) {
  if (control != kSplitKindControl) return CRechParDialogBase::OnReturnField(control);
  // Recounts the bearers first, so the new kind is applied to every entered bearer.
  UpdateKostentraegerAnzahl();
  int32_t kind = 0;
  GetChildLong(kSplitKindControl, kind);
  // Compared with the stored kind before SetAufteilungsart overwrites it below.
  const bool changed = kind != GetAufteilungsart();
  buffer_.SetSplitKind(kind);
  buffer_.SetSharesReadOnly(AufteilungsartBerechnetAnteile(kind));
  // A kind that cannot be applied keeps the focus on the kind control and is not stored.
  if (ApplySplitKind() != 0) return kSplitKindControl;
  SetAufteilungsart(static_cast<int16_t>(kind));
  ShowSum();
  // Left unchanged (the field is also left by a click into the table), the table keeps its
  // current cell: a reload would take the cell being entered away, its open list with it.
  if (changed)
    buffer_.Reset();
  else
    buffer_.InvalidateTable();
  return 0;
}

int CAufteilungDialog::ReadRecord() {
  // A cell still in edit counts: a bearer or share it refuses keeps the focus, and nothing
  // is stored while the cell shows what the table does not hold.
  if (FlushDirtyItems() != 0) return kTableControl;
  int32_t kind = buffer_.GetSplitKind();
  const int read = GetChildLong(kSplitKindControl, kind);
  buffer_.SetSplitKind(kind);
  if (read != 0) return read;
  // A negative share stored before such shares were refused is not stored again.
  if (ErsterNegativerAnteil() != 0) {
    CTMsgPipeHandler::GetCurrent().Error("%s", kTextNegativerAnteil);
    return kTableControl;
  }
  return 0;
}

bool CAufteilungDialog::StoreBlock() {
  if (SumKostentraegerAnteile() == 0) CTMsgPipeHandler::GetCurrent().Error("Keine Anteile angegeben");
  return SaveKostentraeger() == 0;
}

void CAufteilungDialog::ShowSum() {
  // A zero sum clears the field instead of showing zero.
  if (const int64_t sum = SumKostentraegerAnteile(); sum != 0)
    SetChildMoney(kSumControl, sum);
  else
    ClearChild(kSumControl);
}

void CAufteilungDialog::InsertRow() {
  // Pending cell edits are written before the entries shift, so they land in the right bearer.
  FlushDirtyItems();
  buffer_.InsertRow(buffer_.GetActionRow());
  buffer_.Reset();
}

void CAufteilungDialog::DeleteRow() {
  FlushDirtyItems();
  buffer_.DeleteRecord(buffer_.GetActionRow());
  buffer_.Reset();
}
