#pragma once
// CBescheinigungsDialog: certificates, block (4, 1), form "BescheinigungsDialog": the
// counts of controls 1 to 7 the layout binds (six from 2 in the 2018 edition, seven in
// the 2011 and 2008 editions), none below zero.

#include "editions/common/PositionDialog.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CBescheinigungsDialog : public CPositionDialog {
 public:
  static constexpr int kBlockType = 4;

  explicit CBescheinigungsDialog(const RecordLayout& layout)
      : CPositionDialog(kBlockType, 1, layout) {}
  int ReadRecord() override;
  void WriteRecord() override;
};

int RunBescheinigungsDialog(const RecordLayout& layout);

}  // namespace editions
