/*
 * Dialog of the site-plan block: a read requires control 1 and refuses plans without costs or
 * costs without plans, a write shows the same controls, and the table hook presets one plan with
 * the order's building value.
 */
#include "calc/edition/LageplanDialog.h"

#include "engine/AuftragKontext.h"

namespace edition4 {

CLageplanDialog::CLageplanDialog() : CPositionDialog(kBlockType, 1) { BindHeader2(lageplan_t::kUN); }

int RunLageplanDialog() {
  CLageplanDialog dialog;
  dialog.RunFormModal("LageplanDialog", nullptr);
  return 0;
}

int CLageplanDialog::ReadRecord() {
  if (const int failed = ReadField(1, Empty::kInputError)) return failed;
  // Empty entries here read as 0, so a missing plan count reaches the pairing check as 0.
  if (const int failed = ReadFields({2, 50, 201})) return failed;
  const bool plans = Value(2) != 0;
  const bool costs = Value(1) != 0;
  if (plans && !costs) {
    ShowCheckError("vorraussichtliche Baukosten fehlen");
    return 1;
  }
  if (!plans && costs) {
    ShowCheckError("mindestens ein Lageplan!");
    return 2;
  }
  record_.SetNumber(lageplan_t::kWort14, 0);
  return 0;
}

void CLageplanDialog::WriteRecord() { WriteFields({1, 2, 50, 201}); }

void CLageplanDialog::TableHook() {
  SetChildShort(2, 1);
  if (const int gebaeudewert = GetGebaeudewert(); gebaeudewert != 0)
    SetChildLong(1, gebaeudewert);
  else
    ClearChild(1);
}

}  // namespace edition4
