#pragma once
// CUebertragungGpDialog: transfer of boundary points into the terrain, block (7, 1), form
// "UebertragungGPDialog".

#include "editions/newest/PositionDialog.h"
#include "editions/newest/PositionRecords.h"

namespace edition4 {

class CUebertragungGpDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 7;

  explicit CUebertragungGpDialog(const RecordLayout& layout = LayoutOf<uebertragungGp_t>());
  int ReadRecord() override;
  void WriteRecord() override;
};

int RunUebertragungGpDialog(const RecordLayout& layout = LayoutOf<uebertragungGp_t>());

}  // namespace edition4
