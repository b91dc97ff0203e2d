/*
 * Edits type-7 blocks: the block's own controls and a ten-row table both read into and written
 * from record_, with the row texts handled by buffer_. ReadRecord reads controls 1, 50 and 200,
 * checks the rows and then inserts new texts. It returns 0, or the control to focus on failure.
 * LoadBlock, StoreBlock and DeleteBlock wrap the base calls with buffer_'s text steps, so texts
 * follow the block's fate. WriteRecord, TableHook, OnReturnField and the number-2 command all end
 * in FollowHeaderNumber2, which keeps control 200 in step with header number 2.
 */
#include "editions/first/GebaeudeAbsteckungDialog.h"

#include <string_view>
#include <utility>

#include "base/MsgPipe.h"
#include "controls/UITable.h"
#include "editions/first/Number2Handler.h"
#include "editions/second/Number2Handler.h"

namespace edition1 {
namespace {

using A = gebaeudeAbsteckung_t;

// The table's columns hold the fields 141 to 144 in order.
constexpr int kColumnWert = 2;
constexpr int kColumnText = 4;

// The block's own controls and their fields, in reading order.
constexpr std::pair<int, size_t> kBlockControls[] = {{1, A::kWert1}, {50, A::kVorhanden}, {200, A::kWert200}};

}  // namespace

BEGIN_MESSAGE_MAP(CGebaeudeAbsteckungDialog, CTBTabelleDialog<gebaeudeAbsteckung_t>)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdInsertRow, &CGebaeudeAbsteckungDialog::InsertRow)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdDeleteRow, &CGebaeudeAbsteckungDialog::DeleteRow)
  ON_COMMAND(edition2::kNumber2Command, &CGebaeudeAbsteckungDialog::OnNumber2Clicked)
END_MESSAGE_MAP()

CGebaeudeAbsteckungDialog::CGebaeudeAbsteckungDialog()
    : CTBTabelleDialog(A::kType, A::kMaxBlocks), buffer_(*this, record_) {
  SetTableBuffer(&buffer_);
  BindHeader2(A::kUN, A::kBetrag2);
}

BOOL CGebaeudeAbsteckungDialog::OnInitDialog() {
  AddRecordBuffer(kTableWindowId, &buffer_);
  return CTBTabelleDialog::OnInitDialog();
}

int CGebaeudeAbsteckungDialog::ReadRecord() {
  for (const auto& [control, field] : kBlockControls) {
    int16_t value = 0;
    const int read = GetChildShort(control, value);
    // GetChildShort's 0 and -1 both count as a read value; any other non-zero code is reported and
    // its control answered.
    if (read == 1) continue;  // not on the form
    if (read != 0 && read != -1) {
      ReportInputError(read);
      return control;
    }
    record_.SetNumber(field, value);
  }
  // Rows are checked before InsertNewTexts, so a rejected row leaves no new text behind.
  if (!CheckRows()) return kTableControl;
  size_t failedRow = 0;
  if (!buffer_.InsertNewTexts(failedRow)) {
    GoToCell(failedRow, kColumnText);
    return kTableControl;
  }
  return 0;
}

// The hidden column controls 41 and 42 cannot take the focus: the check answers the table
// with the offending cell selected.
bool CGebaeudeAbsteckungDialog::CheckRows() {
  // Count and value must be both zero or both set, and only the first failing row is reported.
  // Example: row 3 with count 2 and value 0 gives "Feld darf nicht leer sein!" and selects table
  // cell (4, 2).
  for (size_t row = 0; row < A::kRows; ++row) {
    const int64_t anzahl = record_.GetNumber(A::Row(row, A::kAnzahl));
    const int64_t wert = record_.GetNumber(A::Row(row, A::kWert));
    std::string_view message;
    if (anzahl != 0 && wert == 0)
      message = "Feld darf nicht leer sein!";
    else if (anzahl == 0 && wert != 0)
      message = "Feld muss leer sein!";
    else
      continue;
    CTMsgPipeHandler::GetCurrent().Error("%s", message);
    GoToCell(row, kColumnWert);
    return false;
  }
  return true;
}

void CGebaeudeAbsteckungDialog::GoToCell(size_t row, int column) {
  // Table rows are 1-based, hence row + 1. Nothing is selected when the child is not a CUITable.
  if (auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId)))
    table->SetCurrentCell(static_cast<ROWCOL>(row + 1), static_cast<ROWCOL>(column));
}

void CGebaeudeAbsteckungDialog::WriteRecord() {
  for (const auto& [control, field] : kBlockControls) SetChildShort(control, static_cast<int16_t>(record_.GetNumber(field)));
  OnReturnField(edition2::kNumber2Control);
}

void CGebaeudeAbsteckungDialog::TableHook() {
  buffer_.PresetFirstRow();
  OnReturnField(edition2::kNumber2Control);
}

bool CGebaeudeAbsteckungDialog::LoadBlock() {
  const bool found = CTBTabelleDialog::LoadBlock();
  buffer_.LoadTexts();
  return found;
}

bool CGebaeudeAbsteckungDialog::StoreBlock() {
  // On failure the texts inserted by ReadRecord are removed again; only a stored block applies its
  // text changes.
  if (!CTBTabelleDialog::StoreBlock()) {
    buffer_.RemoveNewTexts();
    return false;
  }
  buffer_.ApplyTextChanges();
  return true;
}

void CGebaeudeAbsteckungDialog::DeleteBlock() {
  // Texts go first, while the block still names them.
  buffer_.DeleteStoredTexts();
  CTBTabelleDialog::DeleteBlock();
}

int CGebaeudeAbsteckungDialog::OnReturnField(int control) {
  if (control != edition2::kNumber2Control) return CTBTabelleDialog::OnReturnField(control);
  FollowHeaderNumber2(*this);
  return 0;
}

void CGebaeudeAbsteckungDialog::OnNumber2Clicked() { OnReturnField(edition2::kNumber2Control); }

int RunGebaeudeAbsteckungDialog() {
  CGebaeudeAbsteckungDialog dialog;
  // The result of RunFormModal is dropped; the function answers 0.
  dialog.RunFormModal("GebaeudeAbsteckungDialog", nullptr);
  return 0;
}

}  // namespace edition1
