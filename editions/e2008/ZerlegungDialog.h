#pragma once
// The 2008 edition's parcel division: the 2011 edition's header record, but its number-2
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
