/*
 * Builds the third edition's descriptor once and hands out that single instance. Menu captions
 * come from kPositionCommands in command order. Each factory binds one of this edition's record
 * layouts to a shared dialog runner. The same table gives PositionCommandId its bitmaps, and the
 * providers table serves FindKeyword. DuplicatePositionTexts lists where types 2, 6, 7 and 8 keep
 * text ids for the shared copier.
 */
#include "editions/third/Descriptor.h"

#include <vector>

#include "calc/AufteilungDialog.h"
#include "editions/common/AbmarkungDialog.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/PositionTexts.h"
#include "editions/common/UebertragungGpDialog.h"
#include "editions/common/ZerlegungDialog.h"
#include "editions/newest/Descriptor.h"
#include "editions/third/GebaeudeeinmessungNachweispflichtigDialog.h"
#include "editions/third/PositionRecords.h"
#include "editions/third/PrintProviders.h"

namespace edition3 {
namespace {

// One menu entry: its caption and its tool-bar bitmap.
struct PositionCommand {
  const char* caption;
  int bitmap;
};

// Commands 40100 and up, in menu order.
const PositionCommand kPositionCommands[] = {
    {"Ze&rlegung (12.1)", 1005},
    {"Grenzfestste&llung (12.2)", 1006},
    {"Vermessungstechnische \xDC" "bertragung von Grenzpunkten &in die \xD6rtlichkeit (12.3)", 1016},
    {"&Nachtr\xE4gliche Abmarkung (12.4)", 1021},
    {"&Einmessung von Geb\xE4uden ... (12.5.1)", 1008},
    {"Einmessung nachweispflichtiger &baulicher Anlagen (12.5.1)", 1013},
    {"&Qualifizierter Lageplan gem\xE4\xDF \xA7" "7 Absatz 3 BremVorlV (12.5.3)", 1010},
    {"&Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009},
    {"Au&fteilung", 1003},
};

// The whole parameter set is copied from the single descriptor, and the result is always 0. It is
// only called through the descriptor, so the descriptor is already built by then.
int InitCallback(FeeOrdinanceDescriptor::Parameters& destination) {
  destination = Descriptor().parameters;
  return 0;
}

FeeOrdinanceDescriptor MakeDescriptor() {
  FeeOrdinanceDescriptor descriptor;
  descriptor.stateCode = "HB";
  descriptor.stateName = "Bremen";
  descriptor.ordinanceKind = 9;
  descriptor.ordinanceDate = 0xE592;  // 18.12.2014
  descriptor.initCallback = InitCallback;
  descriptor.maxPositions = 580;
  descriptor.tz126Warning = 0;
  descriptor.printProviders = PrintProviders();

  FeeOrdinanceDescriptor::Parameters& parameters = descriptor.parameters;
  parameters.timeRounding = {2, 25, 25, 1};
  // Nine captions go into positionMenu[0..8], and each index gets its factory below in the same
  // order. Entries from index 9 on keep their default-constructed values.
  for (size_t i = 0; i < std::size(kPositionCommands); ++i) parameters.positionMenu[i].caption = kPositionCommands[i].caption;
  parameters.positionMenu[0].factory = [] { return editions::RunZerlegungDialog(LayoutOf<zerlegungHaupt_t>()); };
  parameters.positionMenu[1].factory = [] { return editions::RunGrenzDialog(LayoutOf<grenzfeststellung_t>()); };
  parameters.positionMenu[2].factory = [] { return editions::RunUebertragungGpDialog(LayoutOf<uebertragungGp_t>()); };
  parameters.positionMenu[3].factory = [] { return editions::RunAbmarkungDialog(LayoutOf<abmarkung_t>()); };
  // The building survey is passed kGebaeudeLayout, which pairs the record layout with five fields
  // a row, instead of a plain LayoutOf.
  parameters.positionMenu[4].factory = [] { return editions::RunGebaeudeEinmessungDialog(kGebaeudeLayout); };
  parameters.positionMenu[5].factory = RunGebaeudeeinmessungNachweispflichtigDialog;
  parameters.positionMenu[6].factory = [] { return editions::RunLageplanDialog(LayoutOf<lageplan_t>()); };
  parameters.positionMenu[7].factory = [] { return editions::RunBescheinigungsDialog(LayoutOf<bescheinigung_t>()); };
  parameters.positionMenu[8].factory = RunAufteilungDialog;
  parameters.copyTextsCallback = DuplicatePositionTexts;
  // The split callback is the newest edition's.
  parameters.splitCallback = edition4::SplitCallback;
  // Provider state is reset before a script run and freed after it.
  parameters.beforeScriptRun = ResetProviderState;
  parameters.afterScriptRun = FreeProviderState;
  parameters.findKeyword = FindKeyword;
  parameters.incidentalCostSwitch = 1;
  parameters.commandIdCallback = PositionCommandId;
  return descriptor;
}

// Gives the offset of each row's text field, in row order, for the type-2 entry of
// DuplicatePositionTexts.
std::vector<uint16_t> GebaeudeTextOffsets() {
  std::vector<uint16_t> offsets;
  for (size_t row = 0; row < gebaeudeEinmessung_t::kRows; ++row)
    offsets.push_back(gebaeudeEinmessung_t::kLayout[gebaeudeEinmessung_t::Row(row, gebaeudeEinmessung_t::RowField::kText)].offset);
  return offsets;
}

}  // namespace

// A function-local static, so the descriptor is built on the first call and shared after that.
const FeeOrdinanceDescriptor& Descriptor() {
  static const FeeOrdinanceDescriptor descriptor = MakeDescriptor();
  return descriptor;
}

// The index is the command minus kFirstPositionCommand. Index 0 gives 1005 and index 8 gives 1003,
// while index 9 or -1 falls outside the table and gives 0.
int PositionCommandId(int command) {
  const int index = command - kFirstPositionCommand;
  if (index < 0 || static_cast<size_t>(index) >= std::size(kPositionCommands)) return 0;
  return kPositionCommands[index].bitmap;
}

// Only this edition's providers table is searched.
const KeywordEntry* FindKeyword(std::string_view name) { return FindInNameTable(name, PrintProviders()); }

// Static, so the row offsets are gathered once. Types 6, 7 and 8 each hold a single text id.
void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie) {
  static const editions::TextPlaces places[] = {
      {gebaeudeEinmessung_t::kType, GebaeudeTextOffsets()},
      {grenzfeststellung_t::kType, {grenzfeststellung_t::kLayout[grenzfeststellung_t::kText].offset}},
      {uebertragungGp_t::kType, {uebertragungGp_t::kLayout[uebertragungGp_t::kText].offset}},
      {abmarkung_t::kType, {abmarkung_t::kLayout[abmarkung_t::kText].offset}},
  };
  editions::DuplicateTexts(quelle, kopie, places);
}

}  // namespace edition3
