#pragma once
// CLageplanDialog: qualified site plan, block (5, 1), form "LageplanDialog". A new block
// starts with one plan and the order's building value.

#include "calc/edition/PositionDialog.h"
#include "calc/edition/PositionRecords.h"

namespace edition4 {

class CLageplanDialog : public CPositionDialog<lageplan_t> {
 public:
  static constexpr int kBlockType = 5;

  CLageplanDialog();
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
};

int RunLageplanDialog();

}  // namespace edition4
