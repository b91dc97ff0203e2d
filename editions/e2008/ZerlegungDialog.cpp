/*
 * Builds the parcel division on the 2011 header layout with this edition's number-2 handler, not
 * run on show, and follows the dialog with the cost split.
 */
#include "editions/e2008/ZerlegungDialog.h"

#include "calc/AufteilungDialog.h"
#include "editions/e2008/Number2Handler.h"
#include "editions/e2008/PositionRecords.h"

namespace edition2008 {

CZerlegungDialog::CZerlegungDialog()
    : editions::CZerlegungDialog(LayoutOf<zerlegungHaupt_t>(), FollowHeaderNumber2, /*followOnShow=*/false) {}

int RunZerlegungDialog() {
  CZerlegungDialog dialog;
  return editions::RunZerlegungDialog(dialog, [] { RunAufteilungDialog(); });
}

}  // namespace edition2008
