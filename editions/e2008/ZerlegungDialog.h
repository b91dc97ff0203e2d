#pragma once
// The first edition's parcel division: the second edition's header record, but its number-2
// handler leaves amount 2 alone, and showing a block or a new block's presets does not run
// it, so control 200 keeps its state until header number 2 changes.

#include "editions/common/ZerlegungDialog.h"

namespace edition2008 {

struct CZerlegungDialog : editions::CZerlegungDialog {
  CZerlegungDialog();
};

// The factory of command 40100: the dialog, followed by the cost split.
int RunZerlegungDialog();

}  // namespace edition2008
