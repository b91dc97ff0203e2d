/*
 * Declares the newest edition's certificate dialog over block (4, 1). The layout parameter lets
 * another edition pass its own record layout, with bescheinigung_t's as the default.
 */
#pragma once
// CBescheinigungsDialog: certificates, block (4, 1), form "BescheinigungsDialog": six
// counts, none negative.

#include "editions/newest/PositionDialog.h"
#include "editions/newest/PositionRecords.h"

namespace edition4 {

class CBescheinigungsDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 4;

  explicit CBescheinigungsDialog(const RecordLayout& layout = LayoutOf<bescheinigung_t>())
      : CPositionDialog(kBlockType, 1, layout) {}
  int ReadRecord() override;
  void WriteRecord() override;
};

int RunBescheinigungsDialog(const RecordLayout& layout = LayoutOf<bescheinigung_t>());

}  // namespace edition4
