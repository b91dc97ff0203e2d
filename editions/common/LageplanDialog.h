#pragma once
// CLageplanDialog: qualified site plan, block (5, 1), form "LageplanDialog". A new block
// starts with one plan and the order's building value.

#include "editions/common/PositionDialog.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CLageplanDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 5;

  explicit CLageplanDialog(const RecordLayout& layout);
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
};

int RunLageplanDialog(const RecordLayout& layout);

// A new site-plan block: one plan (control 2) and the order's building value as the costs
// (control 1), empty without one.
void PresetSitePlan(CRechParDialogBase& dialog);

}  // namespace editions
