/*
 * Edits a building table block. The dialog reads the block's own controls into the position
 * record, while the table's cells go through CGebaeudeRecBuf, which works on the same record in
 * place. ReadRecord first flushes a cell still in edit, then reads the block controls, applies the
 * main-building rule and checks every row, and only then inserts new row texts. LoadBlock,
 * StoreBlock and DeleteBlock wrap the base class's block work so that the row texts are loaded,
 * applied, removed or deleted along with it. Changes of header number 2 go to the edition's
 * handler, whether they come as a return-field notice or as the check box's command.
 */
#include "editions/common/GebaeudeEinmessungDialog.h"

#include <string_view>
#include <utility>

#include "base/MsgPipe.h"
#include "calc/FieldSigns.h"
#include "controls/UITable.h"
#include "editions/common/PositionDialog.h"

namespace editions {
namespace {

using R = GebaeudeLayout;

// The table's columns hold the fields in order 141, 142, 143, ...
constexpr int kFirstColumnField = 140;

// The block's own controls of every edition, in reading order; a control the layout does
// not bind is skipped (the survey: 50, 2, 53, 200, 201; the setting-out: 1, 50, 200).
constexpr int kBlockControls[] = {1, 50, 2, 53, 200, 201};

}  // namespace

// A click on the number-2 check box sends a command rather than a return-field notice, so that
// command is mapped to OnNumber2Changed, which runs the same handler.
BEGIN_MESSAGE_MAP(CGebaeudeEinmessungDialog, CTBTabelleDialog<LaidOutRecord>)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdInsertRow, &CGebaeudeEinmessungDialog::InsertRow)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdDeleteRow, &CGebaeudeEinmessungDialog::DeleteRow)
  ON_COMMAND(CGebaeudeEinmessungDialog::kCmdNumber2Changed, &CGebaeudeEinmessungDialog::OnNumber2Changed)
END_MESSAGE_MAP()

CGebaeudeEinmessungDialog::CGebaeudeEinmessungDialog(const GebaeudeLayout& layout, Number2Handler followNumber2,
                                                     int blockType)
    : CTBTabelleDialog(blockType, kMaxBlocks), layout_(layout), buffer_(*this, record_, layout),
      followNumber2_(followNumber2) {
  record_.Adopt(layout.record);
  // buffer_ was built over record_ in the initializer list, so the table cells and the block
  // controls read and write the same fields.
  SetTableBuffer(&buffer_);
  BindHeaders(*this, layout.record.fields);
}

BOOL CGebaeudeEinmessungDialog::OnInitDialog() {
  // The buffer is registered for the table window 140, not the table control 40 that ReadRecord
  // returns to put the focus on the table.
  AddRecordBuffer(kTableWindowId, &buffer_);
  return CTBTabelleDialog::OnInitDialog();
}

// Returns 0 when everything is taken, otherwise the control that gets the focus: a block control,
// or 40 for a row or text problem.
int CGebaeudeEinmessungDialog::ReadRecord() {
  // A cell still in edit counts: one that refuses its text keeps the focus.
  if (FlushDirtyItems() != 0) return FocusedControl(*this);
  for (const int control : kBlockControls) {
    if (!record_.HasControl(control)) continue;
    int16_t value = 0;
    // GetChildShort answers 1 when the control is not on the form; 0 and -1 both go on to store
    // the value, and any other code is reported as an input error for that control.
    const int read = GetChildShort(control, value);
    if (read == 1) continue;  // not on the form
    if (read != 0 && read != -1) {
      ReportInputError(read);
      return control;
    }
    if (RefusedBelowZero(*this, control, value)) return control;
    record_.SetNumber(record_.FieldOf(control), value);
  }
  // The rule runs before the row check, so a filled row without main buildings already holds 1
  // when CheckRows compares the count with it.
  buffer_.ApplyMainBuildingRule();
  if (!CheckRows()) return kTableControl;
  size_t failedRow = 0;
  // Texts are inserted only after every row has passed. failedRow names the row whose text was
  // refused; with the text field id 146 the cursor goes to column 146 - 140 = 6.
  if (!buffer_.InsertNewTexts(failedRow)) {
    GoToCell(failedRow, layout_.FieldId(R::kText) - kFirstColumnField);
    return kTableControl;
  }
  return 0;
}

// Stops at the first failing row: a count without a value, a value without a count, or, where main
// buildings exist, a count below them. For example, Anzahl 2 with Hauptgebaeude 3 fails at the
// main-building column, and Anzahl 0 with Wert 0 passes.
bool CGebaeudeEinmessungDialog::CheckRows() {
  for (size_t row = 0; row < R::kRows; ++row) {
    const int64_t anzahl = record_.GetNumber(layout_.Row(row, R::kAnzahl));
    const int64_t wert = record_.GetNumber(layout_.Row(row, R::kWert));
    std::string_view message;
    int column = layout_.FieldId(R::kWert) - kFirstColumnField;
    if (anzahl != 0 && wert == 0) {
      message = "Feld darf nicht leer sein!";
    } else if (anzahl == 0 && wert != 0) {
      message = "Feld muss leer sein!";
    } else if (layout_.HasMainBuildings() && anzahl < record_.GetNumber(layout_.Row(row, R::kHauptgebaeude))) {
      message = "Die Anzahl der Hauptgeb\xE4ude darf die Gesamtanzahl nicht \xFC" "berschreiten!";
      column = layout_.FieldId(R::kHauptgebaeude) - kFirstColumnField;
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
  // row + 1 turns the record's 0-based row into the table's row; if the window is not a CUITable,
  // the cursor stays where it is.
  if (auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId)))
    table->SetCurrentCell(static_cast<ROWCOL>(row + 1), static_cast<ROWCOL>(column));
}

// After the controls are written, the number-2 handler runs so that the followers match the header
// value just shown.
void CGebaeudeEinmessungDialog::WriteRecord() {
  for (const int control : kBlockControls)
    if (record_.HasControl(control)) SetChildShort(control, static_cast<int16_t>(record_.GetNumber(record_.FieldOf(control))));
  OnReturnField(kNumber2Control);
}

void CGebaeudeEinmessungDialog::TableHook() {
  buffer_.PresetFirstRow();
  OnReturnField(kNumber2Control);
}

// The rule is applied to the rows just loaded before their texts are read; the base class's found
// flag is returned unchanged.
bool CGebaeudeEinmessungDialog::LoadBlock() {
  const bool found = CTBTabelleDialog::LoadBlock();
  buffer_.ApplyMainBuildingRule();
  buffer_.LoadTexts();
  return found;
}

// When the base store fails, the texts inserted by ReadRecord are removed again; text changes are
// applied only after a successful store.
bool CGebaeudeEinmessungDialog::StoreBlock() {
  if (!CTBTabelleDialog::StoreBlock()) {
    buffer_.RemoveNewTexts();
    return false;
  }
  buffer_.ApplyTextChanges();
  return true;
}

void CGebaeudeEinmessungDialog::DeleteBlock() {
  buffer_.DeleteStoredTexts();
  CTBTabelleDialog::DeleteBlock();
}

int CGebaeudeEinmessungDialog::OnReturnField(int control) {
  // Every control but number 2 goes to the base class; for number 2 the result is 0.
  if (control != kNumber2Control) return CTBTabelleDialog::OnReturnField(control);
  followNumber2_(*this);
  return 0;
}

void CGebaeudeEinmessungDialog::OnNumber2Changed() { OnReturnField(kNumber2Control); }

int RunGebaeudeEinmessungDialog(const GebaeudeLayout& layout, Number2Handler followNumber2) {
  CGebaeudeEinmessungDialog dialog(layout, followNumber2);
  dialog.RunFormModal("GebaeudeEinmessungDialog", nullptr);
  return 0;
}

}  // namespace editions
