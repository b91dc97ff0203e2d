#pragma once
// The 2011 edition's parcel division (block type 1, form "ZerlegungDialog"): the shared
// dialog on this edition's header record (controls 1 and 2, 50, 200, both header numbers
// with their amounts), whose number-2 handler lets control 200 and amount 2 follow header
// number 2.

#include "editions/common/ZerlegungDialog.h"

namespace edition2011 {

struct CZerlegungDialog : editions::CZerlegungDialog {
  CZerlegungDialog();
};

// The factory of command 40100: the dialog, followed by the cost split.
int RunZerlegungDialog();

}  // namespace edition2011
