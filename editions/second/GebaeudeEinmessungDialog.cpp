#include "editions/second/GebaeudeEinmessungDialog.h"

#include "editions/second/Number2Handler.h"
#include "editions/second/PositionRecords.h"

namespace edition2 {

CGebaeudeEinmessungDialog::CGebaeudeEinmessungDialog()
    : edition4::CGebaeudeEinmessungDialog({LayoutOf<gebaeudeEinmessung_t>(), layout::kGebaeudeRowFields}) {}

int CGebaeudeEinmessungDialog::OnReturnField(int control) {
  if (control != kNumber2Control) return edition4::CGebaeudeEinmessungDialog::OnReturnField(control);
  FollowHeaderNumber2(*this);
  return 0;
}

int RunGebaeudeEinmessungDialog() {
  CGebaeudeEinmessungDialog dialog;
  dialog.RunFormModal("GebaeudeEinmessungDialog", nullptr);
  return 0;
}

}  // namespace edition2
