/*
 * Opens the presentation-outputs form modally and always returns 0.
 */
#include "editions/e2018/PraesentationsausgabenDialog.h"

namespace edition2018 {

int RunPraesentationsausgabenDialog() {
  CPraesentationsausgabenDialog dialog;
  dialog.RunFormModal("PraesentationsausgabenDialog", nullptr);
  return 0;
}

}  // namespace edition2018
