/*
 * Runs the 2011 boundary information dialog over block (7, 1). ReadRecord checks the controls and
 * copies them into the record, and WriteRecord fills the controls from it. Number 2's handler runs
 * after each write and whenever control number 2 returns.
 */
#include "editions/e2011/GrenzauskunftDialog.h"

#include "editions/e2011/Number2Handler.h"
#include "editions/e2011/PositionRecords.h"

namespace edition2011 {

CGrenzauskunftDialog::CGrenzauskunftDialog()
    : editions::CPositionDialog(grenzauskunft_t::kType, 1, LayoutOf<grenzauskunft_t>()) {}

int CGrenzauskunftDialog::ReadRecord() {
  if (IsChildEmpty(2)) {
    editions::ShowCheckError("Grenzpunkte fehlen!");
    return 2;
  }
  // ReadFields gives the id of the first control that fails, or 0, and ReadRecord passes that id
  // on.
  if (const int failed = ReadFields({2, 50, 200})) return failed;
  return ReadText();
}

void CGrenzauskunftDialog::WriteRecord() {
  WriteFields({2});
  WriteText();
  // Controls 50 and 200 are filled before the handler runs, so the handler sees their stored
  // values.
  WriteFields({50, 200});
  FollowHeaderNumber2(*this);
}

int CGrenzauskunftDialog::OnReturnField(int control) {
  if (control == kNumber2Control) FollowHeaderNumber2(*this);
  return 0;
}

int RunGrenzauskunftDialog() {
  CGrenzauskunftDialog dialog;
  // Returns 0 whatever the form's result.
  dialog.RunFormModal("GrenzauskunftDialog", nullptr);
  return 0;
}

}  // namespace edition2011
