/*
 * Fills the descriptor fields this edition shares with other editions and supplies its split
 * callback, which acts only on codes -3 and -1 and returns 0 for every code.
 */
#include "editions/second/CommonFields.h"

#include "engine/AnsatzKopf.h"
#include "engine/Kostentraeger.h"

namespace edition2 {

void SetCommonFields(FeeOrdinanceDescriptor& descriptor) {
  descriptor.stateCode = "HB";
  descriptor.stateName = "Bremen";
  descriptor.ordinanceKind = 9;
  descriptor.maxPositions = 580;
  descriptor.tz126Warning = 0;
  descriptor.parameters.timeRounding = {2, 25, 25, 1};
  descriptor.parameters.splitCallback = SplitCallback;
  descriptor.parameters.incidentalCostSwitch = 1;
}

int SplitCallback(int code, int /*kind*/, char* text) {
  if (code == -3) {
    // Kinds 3 to 6 are all unnamed.
    text[0] = '\0';
    return 0;
  }
  // Code -1 sets split kind 1, gives every cost bearer a share of 100 and puts the only cost
  // bearer into the header.
  if (code == -1) {
    SetAufteilungsart(1);
    SetAlleKostentraegerAnteile(100);
    SetKopfKostentraeger(GetEinzigerKostentraeger());
  }
  return 0;
}

}  // namespace edition2
