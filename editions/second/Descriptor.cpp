#include "editions/second/Descriptor.h"

#include "calc/AufteilungDialog.h"
#include "editions/second/BescheinigungsDialog.h"
#include "editions/second/CommonFields.h"
#include "editions/second/GebaeudeEinmessungDialog.h"
#include "editions/second/GrenzDialog.h"
#include "editions/second/LageplanDialog.h"
#include "editions/second/PositionTexts.h"
#include "editions/second/PrintProviders.h"
#include "editions/second/ZerlegungDialog.h"

namespace edition2 {
namespace {

struct PositionCommand {
  const char* caption;
  int bitmap;
};

// Commands 40100 and up, in menu order.
const PositionCommand kPositionCommands[] = {
    {"Ze&rlegungsvermessung (12.1)", 1005},
    {"Grenzfestste&llungsvermessung (12.2)", 1006},
    {"Grenz&auskunft (12.3)", 1016},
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
  SetCommonFields(descriptor);
  descriptor.ordinanceDate = 0xDEB9;  // 25.05.2011
  descriptor.initCallback = InitCallback;
  descriptor.printProviders = PrintProviders();

  FeeOrdinanceDescriptor::Parameters& parameters = descriptor.parameters;
  for (size_t i = 0; i < std::size(kPositionCommands); ++i) parameters.positionMenu[i].caption = kPositionCommands[i].caption;
  parameters.positionMenu[0].factory = RunZerlegungDialog;
  parameters.positionMenu[1].factory = [] { return RunGrenzDialog(); };
  parameters.positionMenu[2].factory = RunGrenzauskunftDialog;
  parameters.positionMenu[3].factory = [] { return RunLageplanDialog(); };
  parameters.positionMenu[4].factory = [] { return RunGebaeudeEinmessungDialog(); };
  parameters.positionMenu[5].factory = RunBescheinigungsDialog;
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

}  // namespace edition2
