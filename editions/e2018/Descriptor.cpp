/*
 * Assembles the 2018 edition's descriptor from the position commands (the shared survey commands
 * followed by this edition's dialogs), the print keywords and the records whose texts it places.
 * The command bitmap lookup reads the same command list the descriptor holds.
 */
#include "editions/e2018/Descriptor.h"

#include "calc/AufteilungDialog.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/EditionDescriptor.h"
#include "editions/common/EditionIds.h"
#include "editions/common/LageplanDialog.h"
#include "editions/e2018/AntragsruecknahmeDialog.h"
#include "editions/e2018/DigitaleGeobasisdatenDialog.h"
#include "editions/e2018/PositionRecords.h"
#include "editions/e2018/PraesentationsausgabenDialog.h"
#include "editions/e2018/PrintProviders.h"
#include "engine/KeywordTable.h"

namespace edition2018 {
namespace {

// Each entry pairs a menu label, where & marks the access key, with a command number and the
// function it runs. The site plan and certificate entries bind their record layouts in lambdas
// because those shared dialogs take the layout as an argument.
constexpr auto kPositionCommands = editions::Joined(
    editions::SurveyCommands<zerlegungHaupt_t, grenzfeststellung_t, uebertragungGp_t, abmarkung_t,
                             kNewestGebaeudeLayout>(),
    {
        {"&Qualifizierter Lageplan gem\xE4\xDF \xA7" "7 Absatz 3 BremVorlV (12.5.3)", 1010,
         [] { return editions::RunLageplanDialog(LayoutOf<lageplan_t>()); }},
        {"&Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009,
         [] { return editions::RunBescheinigungsDialog(LayoutOf<bescheinigung_t>()); }},
        {"&Pr\xE4sentationsausgaben (21)", 1020, RunPraesentationsausgabenDialog},
        {"&Digitale Geobasisdaten (22)", 1017, RunDigitaleGeobasisdatenDialog},
        {"Antragsr&\xFC" "cknahme (11.3)", 1015, RunAntragsruecknahmeDialog},
        {"Au&fteilung", 1003, RunAufteilungDialog},
    });

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  // Built on the first call; every later call returns the same object.
  static const FeeOrdinanceDescriptor descriptor = editions::MakeDescriptor({
      .identity = editions::kEdition2018,
      .tz126Warning = 1,
      .commands = kPositionCommands,
      .keywords = PrintProviders(),
      .textPlaces = {editions::RowTextsOf<gebaeudeEinmessung_t>(), editions::TextOf<grenzfeststellung_t>(),
                     editions::TextOf<uebertragungGp_t>(), editions::TextOf<abmarkung_t>(),
                     editions::TextOf<antragsruecknahme_t>()},
  });
  return descriptor;
}

int PositionCommandId(int command) { return editions::CommandBitmap(kPositionCommands, command); }

// Searches the same provider table that the descriptor's keywords use.
const KeywordEntry* FindKeyword(std::string_view name) { return FindInNameTable(name, PrintProviders()); }

}  // namespace edition2018
