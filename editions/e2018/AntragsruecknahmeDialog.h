#pragma once
// CAntragsruecknahmeDialog: withdrawal of an application, block (18, 1), form
// "AntragsruecknahmeDialog": the hours of staff groups 11.1.1 to 11.1.3 inside (61, 63,
// 65) and outside (60, 62, 64), and the invoice text. A new block takes the groups' hours.

#include "editions/common/PositionDialog.h"
#include "editions/e2018/PositionRecords.h"

namespace edition2018 {

class CAntragsruecknahmeDialog : public editions::CPositionDialog {
 public:
  static constexpr int kBlockType = 18;

  CAntragsruecknahmeDialog() : editions::CPositionDialog(kBlockType, 1, LayoutOf<antragsruecknahme_t>()) {}
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
};

int RunAntragsruecknahmeDialog();

}  // namespace edition2018
