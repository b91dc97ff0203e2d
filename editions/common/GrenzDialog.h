#pragma once
// CGrenzDialog: boundary determination, block (6, 1), form "GrenzDialog". Controls 200 and
// 201 belong to the second header flag, 53 to either. An edition hands its own layout.

#include "editions/common/PositionDialog.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CGrenzDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 6;

  explicit CGrenzDialog(const RecordLayout& layout);
  int ReadRecord() override;
  void WriteRecord() override;
  // 0, 20001 and 20004: enables and empties the flags' controls.
  int OnReturnField(int control) override;

 protected:
  afx_msg void OnHeaderFlagCommand(UINT id);
  DECLARE_MESSAGE_MAP()
};

// The position menu's factory: runs the form; 0.
int RunGrenzDialog(const RecordLayout& layout);

}  // namespace editions
