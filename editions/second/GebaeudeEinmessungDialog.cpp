#include "editions/second/GebaeudeEinmessungDialog.h"

#include "editions/second/PositionRecords.h"

namespace edition2 {

CGebaeudeEinmessungDialog::CGebaeudeEinmessungDialog(Number2Handler followNumber2)
    : editions::CGebaeudeEinmessungDialog({LayoutOf<gebaeudeEinmessung_t>(), layout::kGebaeudeRowFields}),
      followNumber2_(followNumber2) {}

int CGebaeudeEinmessungDialog::OnReturnField(int control) {
  if (control != kNumber2Control) return editions::CGebaeudeEinmessungDialog::OnReturnField(control);
  followNumber2_(*this);
  return 0;
}

int RunGebaeudeEinmessungDialog(Number2Handler followNumber2) {
  CGebaeudeEinmessungDialog dialog(followNumber2);
  dialog.RunFormModal("GebaeudeEinmessungDialog", nullptr);
  return 0;
}

}  // namespace edition2
