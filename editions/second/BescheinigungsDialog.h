#pragma once
// Information and certificates, block (4, 1), form "BescheinigungsDialog": the shared
// dialog on this edition's record, seven counts of controls 1 to 7.

#include "editions/common/BescheinigungsDialog.h"

namespace edition2 {

struct CBescheinigungsDialog : editions::CBescheinigungsDialog {
  CBescheinigungsDialog();
};

// The position menu's factory: runs the form; 0.
int RunBescheinigungsDialog();

}  // namespace edition2
