/*
 * Edits a building-survey block: block-level counts in form controls plus a table of rows that
 * buffer_ handles, with texts kept apart from the block. ReadRecord reads the controls, applies
 * the main-building rule, checks each row and inserts new texts, and on the first failure returns
 * the control to focus. StoreBlock applies text changes only when the base store succeeds and
 * otherwise removes the new texts; DeleteBlock removes the stored texts before the block. The
 * number in kNumber2Control decides whether controls 53, 200 and 201 may be filled.
 */
#include "calc/edition/GebaeudeEinmessungDialog.h"

#include <string_view>
#include <utility>

#include "base/MsgPipe.h"
#include "controls/UITable.h"

namespace edition4 {
namespace {

using R = gebaeudeEinmessung_t;

// The table's columns hold the fields in order 141, 142, 143, ...
constexpr int kColumnHauptgebaeude = 2;
constexpr int kColumnWert = 3;
constexpr int kColumnText = 6;

// The block's own controls and their fields, in reading order.
constexpr std::pair<int, size_t> kBlockControls[] = {
    {50, R::kVorhanden}, {2, R::kWert2}, {53, R::kWert53}, {200, R::kWert200}, {201, R::kWert201}};
// These controls are cleared and locked while kNumber2Control holds 0.
constexpr int kNumber2Controls[] = {53, 200, 201};

}  // namespace

BEGIN_MESSAGE_MAP(CGebaeudeEinmessungDialog, CTBTabelleDialog<gebaeudeEinmessung_t>)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdInsertRow, &CGebaeudeEinmessungDialog::InsertRow)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdDeleteRow, &CGebaeudeEinmessungDialog::DeleteRow)
  ON_COMMAND(CGebaeudeEinmessungDialog::kCmdNumber2Changed, &CGebaeudeEinmessungDialog::OnNumber2Changed)
END_MESSAGE_MAP()

CGebaeudeEinmessungDialog::CGebaeudeEinmessungDialog()
    : CTBTabelleDialog(R::kType, R::kMaxBlocks), buffer_(*this, record_) {
  // The table buffer and header fields are set in the constructor, before the form exists.
  SetTableBuffer(&buffer_);
  BindHeader1(R::kUE);
  BindHeader2(R::kUN);
}

BOOL CGebaeudeEinmessungDialog::OnInitDialog() {
  // The same buffer is also bound to the table window before the base class initialises the form.
  AddRecordBuffer(kTableWindowId, &buffer_);
  return CTBTabelleDialog::OnInitDialog();
}

int CGebaeudeEinmessungDialog::ReadRecord() {
  for (const auto& [control, field] : kBlockControls) {
    int16_t value = 0;
    // A result of -1 is stored like 0, with the value as the call leaves it, starting from 0.
    const int read = GetChildShort(control, value);
    if (read == 1) continue;  // not on the form
    if (read != 0 && read != -1) {
      ReportInputError(read);
      return control;
    }
    record_.SetNumber(field, value);
  }
  // The rule runs before CheckRows, so the checks see the adjusted rows.
  buffer_.ApplyMainBuildingRule();
  if (!CheckRows()) return kTableControl;
  size_t failedRow = 0;
  if (!buffer_.InsertNewTexts(failedRow)) {
    // failedRow names the row whose text could not be inserted, and the cursor goes to its text
    // cell.
    GoToCell(failedRow, kColumnText);
    return kTableControl;
  }
  return 0;
}

bool CGebaeudeEinmessungDialog::CheckRows() {
  for (size_t row = 0; row < R::kRows; ++row) {
    // A count of 2 with a value of 0 fails at the value column; a count of 1 with 2 main buildings
    // fails at the main-building column. Only the first failing row is reported.
    const int64_t anzahl = record_.GetNumber(R::Row(row, R::kAnzahl));
    const int64_t wert = record_.GetNumber(R::Row(row, R::kWert));
    std::string_view message;
    int column = kColumnWert;
    if (anzahl != 0 && wert == 0) {
      message = "Feld darf nicht leer sein!";
    } else if (anzahl == 0 && wert != 0) {
      message = "Feld muss leer sein!";
    } else if (anzahl < record_.GetNumber(R::Row(row, R::kHauptgebaeude))) {
      message = "Die Anzahl der Hauptgeb\xE4ude darf die Gesamtanzahl nicht \xFC" "berschreiten!";
      column = kColumnHauptgebaeude;
    } else {
      continue;
    }
    CTMsgPipeHandler::GetCurrent().Error("%s", message);
    GoToCell(row, column);
    return false;
  }
  return true;
}

void CGebaeudeEinmessungDialog::GoToCell(size_t row, int column) {
  if (auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId)))
    table->SetCurrentCell(static_cast<ROWCOL>(row + 1), static_cast<ROWCOL>(column));
}

void CGebaeudeEinmessungDialog::WriteRecord() {
  for (const auto& [control, field] : kBlockControls) SetChildShort(control, static_cast<int16_t>(record_.GetNumber(field)));
  // Re-applies the gating so the dependent controls match the number just shown.
  OnReturnField(kNumber2Control);
}

void CGebaeudeEinmessungDialog::TableHook() {
  buffer_.PresetFirstRow();
  OnReturnField(kNumber2Control);
}

bool CGebaeudeEinmessungDialog::LoadBlock() {
  // The rule and the texts are applied even when no block was found.
  const bool found = CTBTabelleDialog::LoadBlock();
  buffer_.ApplyMainBuildingRule();
  buffer_.LoadTexts();
  return found;
}

bool CGebaeudeEinmessungDialog::StoreBlock() {
  if (!CTBTabelleDialog::StoreBlock()) {
    // New texts are removed so none stay behind without a stored block.
    buffer_.RemoveNewTexts();
    return false;
  }
  buffer_.ApplyTextChanges();
  return true;
}

void CGebaeudeEinmessungDialog::DeleteBlock() {
  // The stored texts go first, before the base class deletes the block itself.
  buffer_.DeleteStoredTexts();
  CTBTabelleDialog::DeleteBlock();
}

int CGebaeudeEinmessungDialog::OnReturnField(int control) {
  // Only kNumber2Control is handled here; other controls go to the base class.
  if (control != kNumber2Control) return CTBTabelleDialog::OnReturnField(control);
  int16_t number2 = 0;
  GetChildShort(kNumber2Control, number2);
  for (int dependent : kNumber2Controls) {
    // A number of 0 clears each dependent control, so no value stays hidden behind the lock.
    if (number2 == 0) ClearChild(dependent);
    SetChildAccess(dependent, number2 != 0 ? 1 : 2);
  }
  return 0;
}

void CGebaeudeEinmessungDialog::OnNumber2Changed() { OnReturnField(kNumber2Control); }

int RunGebaeudeEinmessungDialog() {
  CGebaeudeEinmessungDialog dialog;
  // The form's result is not passed on; the function returns 0.
  dialog.RunFormModal("GebaeudeEinmessungDialog", nullptr);
  return 0;
}

}  // namespace edition4
