#pragma once
// CLageplanDialog: site plan, block (5, 1), form "LageplanDialog": the expected building
// costs (control 1), the number of site plans (2), control 50 and control 200, which the
// record keeps at +14; header number 2 with its amount.

#include "calc/RechParDialog.h"
#include "editions/second/Number2Handler.h"
#include "editions/second/PositionRecords.h"

namespace edition2 {

class CLageplanDialog : public CRechParDialog<lageplan_t> {
 public:
  explicit CLageplanDialog(Number2Handler followNumber2 = FollowHeaderNumber2);
  // Costs without plans or plans without costs are refused; +14 keeps control 200.
  int ReadRecord() override;
  void WriteRecord() override;
  // A new block: one site plan of the order's building value.
  void TableHook() override;
  int OnReturnField(int control) override;

 protected:
  afx_msg void OnNumber2Clicked();
  DECLARE_MESSAGE_MAP()

 private:
  Number2Handler followNumber2_;
};

int RunLageplanDialog(Number2Handler followNumber2 = FollowHeaderNumber2);

}  // namespace edition2
