#pragma once
// The building setting-out (form "GebaeudeAbsteckungDialog", block type 7, blocks 1 to 99):
// the building table's dialog on this edition's record, ten rows of count, value, a word no
// column shows, word +8 and text, and the block's controls 1, 50 and 200; control 200
// follows header number 2, amount 2 is left to the header.
//
//   RunGebaeudeAbsteckungDialog();  // the position menu's command 40102

#include "editions/common/GebaeudeEinmessungDialog.h"

namespace edition2008 {

class CGebaeudeAbsteckungDialog : public editions::CGebaeudeEinmessungDialog {
 public:
  CGebaeudeAbsteckungDialog();
};

int RunGebaeudeAbsteckungDialog();

}  // namespace edition2008
