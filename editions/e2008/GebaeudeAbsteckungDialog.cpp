/*
 * Makes the building setting-out from the shared building-survey dialog, given block type 7's
 * layout, five fields per row and this edition's number-2 handler.
 */
#include "editions/e2008/GebaeudeAbsteckungDialog.h"

#include "editions/e2008/Number2Handler.h"
#include "editions/e2008/PositionRecords.h"

namespace edition2008 {

CGebaeudeAbsteckungDialog::CGebaeudeAbsteckungDialog()
    : editions::CGebaeudeEinmessungDialog({LayoutOf<gebaeudeAbsteckung_t>(), layout::kAbsteckungRowFields},
                                          FollowHeaderNumber2, gebaeudeAbsteckung_t::kType) {}

int RunGebaeudeAbsteckungDialog() {
  CGebaeudeAbsteckungDialog dialog;
  // The form's result is dropped, so the command reports 0 however the form ends.
  dialog.RunFormModal("GebaeudeAbsteckungDialog", nullptr);
  return 0;
}

}  // namespace edition2008
