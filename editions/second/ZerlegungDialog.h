#pragma once
// The second edition's parcel division (block type 1, form "ZerlegungDialog"): the newest
// edition's dialog on this edition's header record (controls 1 and 2, 50, 200, both header
// numbers with their amounts), whose field handler lets control 200 and amount 2 follow
// header number 2.

#include "editions/common/ZerlegungDialog.h"

namespace edition2 {

class CZerlegungDialog : public editions::CZerlegungDialog {
 public:
  CZerlegungDialog();
  int OnReturnField(int control) override;
};

// The factory of command 40100: the dialog, followed by the cost split.
int RunZerlegungDialog();

}  // namespace edition2
