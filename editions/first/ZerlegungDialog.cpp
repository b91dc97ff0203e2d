/*
 * The first edition's parcel division dialog: the common dialog over zerlegungHaupt_t's layout,
 * with header number 2 driving control 200 through FollowHeaderNumber2.
 */
#include "editions/first/ZerlegungDialog.h"

#include "calc/AufteilungDialog.h"
#include "editions/first/Number2Handler.h"
#include "editions/first/PositionRecords.h"
#include "editions/second/Number2Handler.h"

namespace edition1 {

CZerlegungDialog::CZerlegungDialog() : editions::CZerlegungDialog(LayoutOf<zerlegungHaupt_t>()) {}

int CZerlegungDialog::OnReturnField(int control) {
  if (control != edition2::kNumber2Control) return editions::CZerlegungDialog::OnReturnField(control);
  FollowHeaderNumber2(*this);
  return 0;
}

int RunZerlegungDialog() {
  CZerlegungDialog dialog;
  // The lambda opens the split dialog from the parcel division.
  return editions::RunZerlegungDialog(dialog, [] { RunAufteilungDialog(); });
}

}  // namespace edition1
