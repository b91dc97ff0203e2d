#pragma once
// CLageplanDialog: qualified site plan, block (5, 1), form "LageplanDialog". A new block
// starts with one plan and the order's building value. The 2011 and 2008 editions hand
// their number-2 handler, which answers a change of number 2 (control 200 is theirs).

#include "editions/common/Number2.h"
#include "editions/common/PositionDialog.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CLageplanDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 5;

  explicit CLageplanDialog(const RecordLayout& layout, Number2Handler followNumber2 = nullptr);
  // Costs without plans or plans without costs are refused.
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
  int OnReturnField(int control) override;

 private:
  Number2Handler followNumber2_;
};

int RunLageplanDialog(const RecordLayout& layout, Number2Handler followNumber2 = nullptr);

// A new site-plan block: one plan (control 2) and the order's building value as the costs
// (control 1), empty without one.
void PresetSitePlan(CRechParDialogBase& dialog);

}  // namespace editions
