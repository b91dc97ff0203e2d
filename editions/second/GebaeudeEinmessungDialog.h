#pragma once
// The second edition's building survey: the building table's dialog on this edition's
// record (five fields a row, no main buildings), whose number-2 handler lets control 200
// and amount 2 follow header number 2 (or the edition's handler).

#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/second/Number2Handler.h"

namespace edition2 {

class CGebaeudeEinmessungDialog : public editions::CGebaeudeEinmessungDialog {
 public:
  explicit CGebaeudeEinmessungDialog(Number2Handler followNumber2 = FollowHeaderNumber2);
};

int RunGebaeudeEinmessungDialog(Number2Handler followNumber2 = FollowHeaderNumber2);

}  // namespace edition2
