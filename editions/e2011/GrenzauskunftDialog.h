#pragma once
// CGrenzauskunftDialog: official boundary information, block (7, 1), form
// "GrenzauskunftDialog": the boundary determination's reading on its own record: control 2
// (points, "Grenzpunkte fehlen!" when empty), 50, 200, then the text of 1; control 200 and
// amount 2 follow header number 2.

#include "editions/common/PositionDialog.h"

namespace edition2011 {

class CGrenzauskunftDialog : public editions::CPositionDialog {
 public:
  CGrenzauskunftDialog();
  int ReadRecord() override;
  void WriteRecord() override;
  int OnReturnField(int control) override;
};

int RunGrenzauskunftDialog();

}  // namespace edition2011
