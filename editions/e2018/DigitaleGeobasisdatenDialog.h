#pragma once
// CDigitaleGeobasisdatenDialog: digital base data, blocks (16, 1..99), form
// "DigitaleGeobasisdatenDialog": 24 values, paged with 203 and 204. A count whose kind or
// object-type field is empty is refused.

#include "editions/common/PositionDialog.h"
#include "editions/e2018/PositionRecords.h"

namespace edition2018 {

class CDigitaleGeobasisdatenDialog : public editions::CPositionDialog {
 public:
  static constexpr int kBlockType = 16;

  CDigitaleGeobasisdatenDialog()
      : editions::CPositionDialog(kBlockType, digitaleGeobasisdaten_t::kMaxBlocks, LayoutOf<digitaleGeobasisdaten_t>()) {}
  int ReadRecord() override;
  void WriteRecord() override;
};

int RunDigitaleGeobasisdatenDialog();

}  // namespace edition2018
