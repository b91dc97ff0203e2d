/*
 * Assembles the 2014 edition's descriptor from its position commands, print keywords and the
 * records whose texts are placed, and builds it on the first call. The same command table also
 * answers PositionCommandId, so the menu entries and the tool-bar bitmaps come from one list.
 */
#include "editions/e2014/Descriptor.h"

#include "calc/AufteilungDialog.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/EditionDescriptor.h"
#include "editions/common/EditionIds.h"
#include "editions/common/LageplanDialog.h"
#include "editions/e2014/GebaeudeeinmessungNachweispflichtigDialog.h"
#include "editions/e2014/PositionRecords.h"
#include "editions/e2014/PrintProviders.h"

namespace edition2014 {
namespace {

// The shared survey commands for this edition's records come first, then four entries of this
// edition only, each with a caption, a bitmap id and a factory. The lambdas bind the shared
// dialogs to this edition's layouts.
constexpr auto kPositionCommands = editions::Joined(
    editions::SurveyCommands<zerlegungHaupt_t, grenzfeststellung_t, uebertragungGp_t, abmarkung_t,
                             kGebaeudeLayout>(),
    {
        {"Einmessung nachweispflichtiger &baulicher Anlagen (12.5.1)", 1013,
         RunGebaeudeeinmessungNachweispflichtigDialog},
        {"&Qualifizierter Lageplan gem\xE4\xDF \xA7" "7 Absatz 3 BremVorlV (12.5.3)", 1010,
         [] { return editions::RunLageplanDialog(LayoutOf<lageplan_t>()); }},
        {"&Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009,
         [] { return editions::RunBescheinigungsDialog(LayoutOf<bescheinigung_t>()); }},
        {"Au&fteilung", 1003, RunAufteilungDialog},
    });

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  static const FeeOrdinanceDescriptor descriptor = editions::MakeDescriptor({
      .identity = editions::kEdition2014,
      .commands = kPositionCommands,
      .keywords = PrintProviders(),
      .textPlaces = {editions::RowTextsOf<gebaeudeEinmessung_t>(), editions::TextOf<grenzfeststellung_t>(),
                     editions::TextOf<uebertragungGp_t>(), editions::TextOf<abmarkung_t>()},
  });
  return descriptor;
}

int PositionCommandId(int command) { return editions::CommandBitmap(kPositionCommands, command); }

}  // namespace edition2014
