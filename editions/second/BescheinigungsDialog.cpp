/*
 * Binds the shared information-and-certificates dialog and its runner to this edition's
 * bescheinigung_t record layout.
 */
#include "editions/second/BescheinigungsDialog.h"

#include "editions/second/PositionRecords.h"

namespace edition2 {

CBescheinigungsDialog::CBescheinigungsDialog() : editions::CBescheinigungsDialog(LayoutOf<bescheinigung_t>()) {}

int RunBescheinigungsDialog() { return editions::RunBescheinigungsDialog(LayoutOf<bescheinigung_t>()); }

}  // namespace edition2
