/*
 * Second edition's parcel division: the shared dialog bound to this edition's header layout and to
 * FollowHeaderNumber2.
 */
#include "editions/second/ZerlegungDialog.h"

#include "calc/AufteilungDialog.h"
#include "editions/second/Number2Handler.h"
#include "editions/second/PositionRecords.h"

namespace edition2 {

CZerlegungDialog::CZerlegungDialog() : editions::CZerlegungDialog(LayoutOf<zerlegungHaupt_t>(), FollowHeaderNumber2) {}

int RunZerlegungDialog() {
  CZerlegungDialog dialog;
  // The shared runner gets the cost-split dialog as a callback.
  return editions::RunZerlegungDialog(dialog, [] { RunAufteilungDialog(); });
}

}  // namespace edition2
