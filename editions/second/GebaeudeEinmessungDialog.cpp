/*
 * Runs the shared building-survey dialog over this edition's record layout and row fields and
 * passes the caller's number-2 handler through.
 */
#include "editions/second/GebaeudeEinmessungDialog.h"

#include "editions/second/PositionRecords.h"

namespace edition2 {

CGebaeudeEinmessungDialog::CGebaeudeEinmessungDialog(Number2Handler followNumber2)
    : editions::CGebaeudeEinmessungDialog({LayoutOf<gebaeudeEinmessung_t>(), layout::kGebaeudeRowFields},
                                          followNumber2) {}

int RunGebaeudeEinmessungDialog(Number2Handler followNumber2) {
  CGebaeudeEinmessungDialog dialog(followNumber2);
  // The form's result is ignored, and the runner always returns 0.
  dialog.RunFormModal("GebaeudeEinmessungDialog", nullptr);
  return 0;
}

}  // namespace edition2
