#pragma once
// CBescheinigungsDialog: certificates, block (4, 1), form "BescheinigungsDialog": six
// counts, none negative.

#include "calc/edition/PositionDialog.h"
#include "calc/edition/PositionRecords.h"

namespace edition4 {

class CBescheinigungsDialog : public CPositionDialog<bescheinigung_t> {
 public:
  static constexpr int kBlockType = 4;

  CBescheinigungsDialog() : CPositionDialog(kBlockType, 1) {}
  int ReadRecord() override;
  void WriteRecord() override;
};

int RunBescheinigungsDialog();

}  // namespace edition4
