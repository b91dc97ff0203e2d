#include "editions/first/Descriptor.h"

#include "calc/AufteilungDialog.h"
#include "editions/common/PositionTexts.h"
#include "editions/first/GebaeudeAbsteckungDialog.h"
#include "editions/first/Number2Handler.h"
#include "editions/first/PositionRecords.h"
#include "editions/first/PrintProviders.h"
#include "editions/first/ZerlegungDialog.h"
#include "editions/second/BescheinigungsDialog.h"
#include "editions/second/CommonFields.h"
#include "editions/second/GebaeudeEinmessungDialog.h"
#include "editions/second/GrenzDialog.h"
#include "editions/second/LageplanDialog.h"
#include "editions/second/PositionTexts.h"

namespace edition1 {
namespace {

struct PositionCommand {
  const char* caption;
  int bitmap;
};

// Commands 40100 and up, in menu order.
const PositionCommand kPositionCommands[] = {
    {"Ze&rlegungsvermessung (12.1)", 1005},
    {"Grenzfestste&llungsvermessung (12.2)", 1006},
    {"Geb\xE4ude&absteckung (12.3)", 1013},
    {"&Lageplan (12.4)", 1010},
    {"&Geb\xE4udeeinmessung (12.5)", 1008},
    {"Auskunft (14.2) / &Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009},
    {"Au&fteilung", 1003},
};

int InitCallback(FeeOrdinanceDescriptor::Parameters& destination) {
  destination = Descriptor().parameters;
  return 0;
}

FeeOrdinanceDescriptor MakeDescriptor() {
  FeeOrdinanceDescriptor descriptor;
  edition2::SetCommonFields(descriptor);
  descriptor.ordinanceDate = 0xD931;  // 17.09.2008
  descriptor.initCallback = InitCallback;
  descriptor.printProviders = PrintProviders();

  FeeOrdinanceDescriptor::Parameters& parameters = descriptor.parameters;
  for (size_t i = 0; i < std::size(kPositionCommands); ++i) parameters.positionMenu[i].caption = kPositionCommands[i].caption;
  parameters.positionMenu[0].factory = RunZerlegungDialog;
  parameters.positionMenu[1].factory = [] { return edition2::RunGrenzDialog(FollowHeaderNumber2); };
  parameters.positionMenu[2].factory = RunGebaeudeAbsteckungDialog;
  parameters.positionMenu[3].factory = [] { return edition2::RunLageplanDialog(FollowHeaderNumber2); };
  parameters.positionMenu[4].factory = [] { return edition2::RunGebaeudeEinmessungDialog(FollowHeaderNumber2); };
  parameters.positionMenu[5].factory = edition2::RunBescheinigungsDialog;
  parameters.positionMenu[6].factory = RunAufteilungDialog;
  parameters.copyTextsCallback = DuplicatePositionTexts;
  parameters.beforeScriptRun = ResetProviderState;
  parameters.afterScriptRun = FreeProviderState;
  parameters.findKeyword = FindKeyword;
  parameters.commandIdCallback = PositionCommandId;
  return descriptor;
}

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  static const FeeOrdinanceDescriptor descriptor = MakeDescriptor();
  return descriptor;
}

int PositionCommandId(int command) {
  const int index = command - kFirstPositionCommand;
  if (index < 0 || static_cast<size_t>(index) >= std::size(kPositionCommands)) return 0;
  return kPositionCommands[index].bitmap;
}

const KeywordEntry* FindKeyword(std::string_view name) { return FindInNameTable(name, PrintProviders()); }

void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie) {
  static const editions::TextPlaces places[] = {
      {gebaeudeEinmessung_t::kType, edition2::TableRowTextOffsets()},
      {gebaeudeAbsteckung_t::kType, edition2::TableRowTextOffsets()},
      {grenzfeststellung_t::kType, {grenzfeststellung_t::kLayout[grenzfeststellung_t::kText].offset}},
  };
  editions::DuplicateTexts(quelle, kopie, places);
}

}  // namespace edition1
