#pragma once
// CUebertragungGpDialog: transfer of boundary points into the terrain, block (7, 1), form
// "UebertragungGPDialog".

#include "editions/common/PositionDialog.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CUebertragungGpDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 7;

  explicit CUebertragungGpDialog(const RecordLayout& layout);
  int ReadRecord() override;
  void WriteRecord() override;
};

int RunUebertragungGpDialog(const RecordLayout& layout);

}  // namespace editions
