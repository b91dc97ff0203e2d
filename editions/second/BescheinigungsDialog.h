#pragma once
// CBescheinigungsDialog: information and certificates, block (4, 1), form
// "BescheinigungsDialog": seven counts of controls 1 to 7, none negative.

#include "calc/RechParDialog.h"
#include "editions/second/PositionRecords.h"

namespace edition2 {

class CBescheinigungsDialog : public CRechParDialog<bescheinigung_t> {
 public:
  CBescheinigungsDialog() : CRechParDialog(bescheinigung_t::kType, 1) {}
  // The first negative count: "Anzahl muß größer 0 sein" and its control.
  int ReadRecord() override;
  void WriteRecord() override;
};

// The position menu's factory: runs the form; 0.
int RunBescheinigungsDialog();

}  // namespace edition2
