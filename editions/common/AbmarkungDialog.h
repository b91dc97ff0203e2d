#pragma once
// CAbmarkungDialog: subsequent marking, block (8, 1), form "AbmarkungDialog". The amount
// (6) belongs to the first header flag, 53, 200 and 201 to the second.

#include "editions/common/PositionDialog.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CAbmarkungDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 8;

  explicit CAbmarkungDialog(const RecordLayout& layout);
  int ReadRecord() override;
  void WriteRecord() override;
  // 20001 and 20004: enables and empties the flag's controls.
  int OnReturnField(int control) override;
};

int RunAbmarkungDialog(const RecordLayout& layout);

}  // namespace editions
