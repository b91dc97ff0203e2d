#pragma once
// The second edition's boundary determination (block 6) and official boundary information
// (block 7): the newest edition's position dialogs on this edition's records, whose field
// handler lets control 200 and amount 2 follow header number 2 (the boundary determination
// takes the edition's handler).

#include "editions/common/GrenzDialog.h"
#include "editions/common/PositionDialog.h"
#include "editions/second/Number2Handler.h"

namespace edition2 {

class CGrenzDialog : public editions::CGrenzDialog {
 public:
  explicit CGrenzDialog(Number2Handler followNumber2 = FollowHeaderNumber2);
  // 0 (after writing) and 20004.
  int OnReturnField(int control) override;

 private:
  Number2Handler followNumber2_;
};

// Block (7, 1), form "GrenzauskunftDialog": the boundary determination's reading on its own
// record: control 2 (points, "Grenzpunkte fehlen!" when empty), 50, 200, then the text of 1.
class CGrenzauskunftDialog : public editions::CPositionDialog {
 public:
  CGrenzauskunftDialog();
  int ReadRecord() override;
  void WriteRecord() override;
  int OnReturnField(int control) override;

 protected:
  afx_msg void OnNumber2Clicked();
  DECLARE_MESSAGE_MAP()
};

int RunGrenzDialog(Number2Handler followNumber2 = FollowHeaderNumber2);
int RunGrenzauskunftDialog();

}  // namespace edition2
