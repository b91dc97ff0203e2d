#include "editions/second/ZerlegungDialog.h"

#include "calc/AufteilungDialog.h"
#include "editions/second/Number2Handler.h"
#include "editions/second/PositionRecords.h"

namespace edition2 {

CZerlegungDialog::CZerlegungDialog() : edition4::CZerlegungDialog(LayoutOf<zerlegungHaupt_t>()) {}

int CZerlegungDialog::OnReturnField(int control) {
  if (control != kNumber2Control) return edition4::CZerlegungDialog::OnReturnField(control);
  FollowHeaderNumber2(*this);
  return 0;
}

int RunZerlegungDialog() {
  CZerlegungDialog dialog;
  return edition4::RunZerlegungDialog(dialog, [] { RunAufteilungDialog(); });
}

}  // namespace edition2
