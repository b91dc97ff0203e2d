#pragma once
// CUebertragungGpDialog: transfer of boundary points into the terrain, block (7, 1), form
// "UebertragungGPDialog".

#include "calc/edition/PositionDialog.h"
#include "calc/edition/PositionRecords.h"

namespace edition4 {

class CUebertragungGpDialog : public CPositionDialog<uebertragungGp_t> {
 public:
  static constexpr int kBlockType = 7;

  CUebertragungGpDialog();
  int ReadRecord() override;
  void WriteRecord() override;
};

int RunUebertragungGpDialog();

}  // namespace edition4
