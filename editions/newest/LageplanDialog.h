#pragma once
// CLageplanDialog: qualified site plan, block (5, 1), form "LageplanDialog". A new block
// starts with one plan and the order's building value.

#include "editions/newest/PositionDialog.h"
#include "editions/newest/PositionRecords.h"

namespace edition4 {

class CLageplanDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 5;

  explicit CLageplanDialog(const RecordLayout& layout = LayoutOf<lageplan_t>());
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
};

int RunLageplanDialog(const RecordLayout& layout = LayoutOf<lageplan_t>());

}  // namespace edition4
