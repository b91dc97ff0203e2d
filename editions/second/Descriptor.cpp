#include "editions/second/Descriptor.h"

#include "calc/AufteilungDialog.h"
#include "editions/common/EditionDescriptor.h"
#include "editions/common/EditionIds.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/second/GrenzauskunftDialog.h"
#include "editions/second/Number2Handler.h"
#include "editions/second/PositionRecords.h"
#include "editions/second/PrintProviders.h"
#include "editions/second/ZerlegungDialog.h"

namespace edition2 {
namespace {

const editions::PositionCommand kPositionCommands[] = {
    {"Ze&rlegungsvermessung (12.1)", 1005, RunZerlegungDialog},
    {"Grenzfestste&llungsvermessung (12.2)", 1006,
     [] { return editions::RunGrenzDialog(LayoutOf<grenzfeststellung_t>(), FollowHeaderNumber2); }},
    {"Grenz&auskunft (12.3)", 1016, RunGrenzauskunftDialog},
    {"&Lageplan (12.4)", 1010, [] { return editions::RunLageplanDialog(LayoutOf<lageplan_t>(), FollowHeaderNumber2); }},
    {"&Geb\xE4udeeinmessung (12.5)", 1008,
     [] { return editions::RunGebaeudeEinmessungDialog(kGebaeudeLayout, FollowHeaderNumber2); }},
    {"Auskunft (14.2) / &Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009,
     [] { return editions::RunBescheinigungsDialog(LayoutOf<bescheinigung_t>()); }},
    {"Au&fteilung", 1003, RunAufteilungDialog},
};

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  static const FeeOrdinanceDescriptor descriptor = editions::MakeDescriptor({
      .identity = editions::kSecond,
      .commands = kPositionCommands,
      .keywords = PrintProviders(),
      .textPlaces = {editions::RowTextsOf<gebaeudeEinmessung_t>(), editions::TextOf<grenzfeststellung_t>(),
                     editions::TextOf<grenzauskunft_t>()},
      .beforeScriptRun = ResetProviderState,
      .afterScriptRun = FreeProviderState,
  });
  return descriptor;
}

}  // namespace edition2
