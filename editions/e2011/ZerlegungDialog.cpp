/*
 * Binds the shared parcel division dialog to the 2011 head layout and number-2 handler. It runs
 * the dialog with a callback that opens the cost split dialog.
 */
#include "editions/e2011/ZerlegungDialog.h"

#include "calc/AufteilungDialog.h"
#include "editions/e2011/Number2Handler.h"
#include "editions/e2011/PositionRecords.h"

namespace edition2011 {

CZerlegungDialog::CZerlegungDialog() : editions::CZerlegungDialog(LayoutOf<zerlegungHaupt_t>(), FollowHeaderNumber2) {}

int RunZerlegungDialog() {
  CZerlegungDialog dialog;
  return editions::RunZerlegungDialog(dialog, [] { RunAufteilungDialog(); });
}

}  // namespace edition2011
