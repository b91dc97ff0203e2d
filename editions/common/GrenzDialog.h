#pragma once
// CGrenzDialog: boundary determination, block (6, 1), form "GrenzDialog". Controls 200 and
// 201 belong to the second header flag, 53 to either. An edition hands its own layout; the
// 2011 and 2008 editions hand their number-2 handler too, which then alone answers a
// change of number 2 (their forms have no 53 or 201).

#include "editions/common/Number2.h"
#include "editions/common/PositionDialog.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CGrenzDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 6;

  explicit CGrenzDialog(const RecordLayout& layout, Number2Handler followNumber2 = nullptr);
  int ReadRecord() override;
  void WriteRecord() override;
  // 0, 20001 and 20004: enables and empties the flags' controls.
  int OnReturnField(int control) override;

 private:
  Number2Handler followNumber2_;
};

// The position menu's factory: runs the form; 0.
int RunGrenzDialog(const RecordLayout& layout, Number2Handler followNumber2 = nullptr);

}  // namespace editions
