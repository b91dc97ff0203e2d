/*
 * Runs the site-plan form, block 1 of type 5. Costs (control 1) and plans (control 2) must be
 * given together. A new block is preset from the order's building value, and a change of number 2
 * goes to the edition's handler if there is one.
 */
#include "editions/common/LageplanDialog.h"

#include "engine/AuftragKontext.h"

namespace editions {

CLageplanDialog::CLageplanDialog(const RecordLayout& layout, Number2Handler followNumber2)
    : CPositionDialog(kBlockType, 1, layout), followNumber2_(followNumber2) {}

int RunLageplanDialog(const RecordLayout& layout, Number2Handler followNumber2) {
  CLageplanDialog dialog(layout, followNumber2);
  dialog.RunFormModal("LageplanDialog", nullptr);
  return 0;
}

int CLageplanDialog::ReadRecord() {
  if (const int failed = ReadField(1, Empty::kInputError)) return failed;
  if (const int failed = ReadFields({2, 50, 200, 201})) return failed;
  const bool plans = Value(2) != 0;
  const bool costs = Value(1) != 0;
  // Both checks compare against zero: 2 plans with costs of 0 put the focus on control 1, and
  // costs with 0 plans put it on control 2.
  if (plans && !costs) {
    ShowCheckError("vorraussichtliche Baukosten fehlen");
    return 1;
  }
  if (!plans && costs) {
    ShowCheckError("mindestens ein Lageplan!");
    return 2;
  }
  // When the layout binds the cleared-on-read role, its field is set to 0 on every read that
  // passes the checks.
  if (Binds(layout::kRoleClearedOnRead)) record_.SetNumber(FieldOf(layout::kRoleClearedOnRead), 0);
  return 0;
}

void CLageplanDialog::WriteRecord() { WriteFields({1, 2, 50, 200, 201}); }

void CLageplanDialog::TableHook() { PresetSitePlan(*this); }

int CLageplanDialog::OnReturnField(int control) {
  if (control == kNumber2Control && followNumber2_) followNumber2_(*this);
  return 0;
}

void PresetSitePlan(CRechParDialogBase& dialog) {
  dialog.SetChildShort(2, 1);
  // A building value of 0 leaves the costs empty instead of showing 0.
  if (const int gebaeudewert = GetGebaeudewert(); gebaeudewert != 0)
    dialog.SetChildLong(1, gebaeudewert);
  else
    dialog.ClearChild(1);
}

}  // namespace editions
