#pragma once
// The second edition's building survey: the newest edition's dialog on this edition's
// record (five fields a row, no main buildings), whose field handler lets control 200 and
// amount 2 follow header number 2.

#include "calc/edition/GebaeudeEinmessungDialog.h"

namespace edition2 {

class CGebaeudeEinmessungDialog : public edition4::CGebaeudeEinmessungDialog {
 public:
  CGebaeudeEinmessungDialog();
  int OnReturnField(int control) override;
};

int RunGebaeudeEinmessungDialog();

}  // namespace edition2
