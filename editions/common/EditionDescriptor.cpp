/*
 * Turns an EditionTable into a FeeOrdinanceDescriptor. Identity, warning flag and keywords are
 * copied from the table. Commands, keywords and text places are captured into the callbacks, and
 * the remaining values are fixed. The finished parameters are captured into initCallback, which
 * copies them into the caller's destination. CommandBitmap maps a command id to its table row by
 * its offset from kFirstPositionCommand.
 */
#include "editions/common/EditionDescriptor.h"

#include <cstring>

#include "editions/common/Providers.h"

#include "engine/AnsatzKopf.h"
#include "engine/KeywordTable.h"
#include "engine/Kostentraeger.h"

namespace editions {
namespace {

// Code -3 names no kind; code -1 splits a new cost-bearer table in equal shares, and a
// single bearer becomes the header's; a bearer's share under a kind is 0.
int SplitCallback(int code, int /*kind*/, char* text) {
  if (code == -3) {
    text[0] = '\0';
    return 0;
  }
  if (code == -1) {
    SetAufteilungsart(1);
    SetAlleKostentraegerAnteile(100);
    SetKopfKostentraeger(GetEinzigerKostentraeger());
  }
  // Every code returns 0. Codes other than -3 and -1 change nothing.
  return 0;
}

}  // namespace

FeeOrdinanceDescriptor MakeDescriptor(const EditionTable& table) {
  FeeOrdinanceDescriptor descriptor;
  descriptor.stateCode = "HB";
  descriptor.stateName = "Bremen";
  descriptor.ordinanceKind = table.identity.ordinanceKind;
  descriptor.ordinanceDate = table.identity.ordinanceDate;
  descriptor.maxPositions = 580;
  descriptor.tz126Warning = table.tz126Warning;
  descriptor.printProviders = table.keywords;

  FeeOrdinanceDescriptor::Parameters& parameters = descriptor.parameters;
  parameters.timeRounding = {2, 25, 25, 1};
  // Menu slot i takes command i, so the table's order is the menu's order.
  for (size_t i = 0; i < table.commands.size(); ++i)
    parameters.positionMenu[i] = {table.commands[i].caption, table.commands[i].factory};
  // The vector of text places is copied into the lambda, so later changes to the table's vector do
  // not reach it.
  parameters.copyTextsCallback = [places = table.textPlaces](CRechAnsatz& quelle, CRechAnsatz& kopie) {
    DuplicateTexts(quelle, kopie, places);
  };
  parameters.splitCallback = SplitCallback;
  parameters.beforeScriptRun = ResetProviderState;
  parameters.afterScriptRun = FreeProviderState;
  parameters.findKeyword = [keywords = table.keywords](std::string_view name) { return FindInNameTable(name, keywords); };
  parameters.incidentalCostSwitch = 1;
  parameters.commandIdCallback = [commands = table.commands](int command) { return CommandBitmap(commands, command); };

  // Parameters are captured by value only after all fields are set, so initCallback hands out this
  // snapshot. Changes made to descriptor.parameters after this line would not reach it.
  descriptor.initCallback = [parameters](FeeOrdinanceDescriptor::Parameters& destination) {
    destination = parameters;
    return 0;
  };
  return descriptor;
}

int CommandBitmap(std::span<const PositionCommand> commands, int command) {
  // For example, kFirstPositionCommand + 2 gives index 2 and returns commands[2].bitmap. Ids below
  // the first command or past the table's end give 0.
  const int index = command - kFirstPositionCommand;
  if (index < 0 || static_cast<size_t>(index) >= commands.size()) return 0;
  return commands[static_cast<size_t>(index)].bitmap;
}

}  // namespace editions
