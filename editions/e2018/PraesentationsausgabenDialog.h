/*
 * Declares the presentation-outputs dialog and its launcher. The dialog reads and writes controls
 * 1 to 6 of the single block (17, 1).
 */
#pragma once
// CPraesentationsausgabenDialog: presentation outputs, block (17, 1), form
// "PraesentationsausgabenDialog": six counts.

#include "editions/common/PositionDialog.h"
#include "editions/e2018/PositionRecords.h"

namespace edition2018 {

class CPraesentationsausgabenDialog : public editions::CPositionDialog {
 public:
  static constexpr int kBlockType = 17;

  CPraesentationsausgabenDialog() : editions::CPositionDialog(kBlockType, 1, LayoutOf<praesentationsausgaben_t>()) {}
  // Controls 1 to 6 are the six counts, fields 0 to 5 of the layout.
  int ReadRecord() override { return ReadFields({1, 2, 3, 4, 5, 6}); }
  void WriteRecord() override { WriteFields({1, 2, 3, 4, 5, 6}); }
};

int RunPraesentationsausgabenDialog();

}  // namespace edition2018
