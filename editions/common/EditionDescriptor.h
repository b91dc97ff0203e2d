#pragma once
// An edition's descriptor made from the little that differs between the editions: its
// identity, its position commands, its keywords, where its records keep invoice texts and
// the hooks around a template run. The rest is the same in every edition and set here once.

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "calc/AufteilungDialog.h"
#include "editions/common/AbmarkungDialog.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/Joined.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/PositionTexts.h"
#include "editions/common/UebertragungGpDialog.h"
#include "editions/common/ZerlegungDialog.h"
#include "engine/EditionIdentity.h"
#include "engine/FeeOrdinanceDescriptor.h"

namespace editions {

// A command of the position menu (40100 and up, in menu order): its caption, the bitmap of
// its tool-bar button and the dialog it runs.
struct PositionCommand {
  const char* caption;
  int bitmap;
  int (*factory)();
};

// The commands 12.1 to 12.5.1 of the 2018 and the 2014 edition: the shared dialogs over
// the edition's parcel division, boundary determination, transfer, marking and building
// survey records.
template <class Zerlegung, class Grenz, class Uebertragung, class Abmarkung, const GebaeudeLayout& Gebaeude>
constexpr std::array<PositionCommand, 5> SurveyCommands() {
  return {{
      {"Ze&rlegung (12.1)", 1005, [] { return RunZerlegungDialog(LayoutOf<Zerlegung>()); }},
      {"Grenzfestste&llung (12.2)", 1006, [] { return RunGrenzDialog(LayoutOf<Grenz>()); }},
      {"Vermessungstechnische \xDC" "bertragung von Grenzpunkten &in die \xD6rtlichkeit (12.3)", 1016,
       [] { return RunUebertragungGpDialog(LayoutOf<Uebertragung>()); }},
      {"&Nachtr\xE4gliche Abmarkung (12.4)", 1021, [] { return RunAbmarkungDialog(LayoutOf<Abmarkung>()); }},
      {"&Einmessung von Geb\xE4uden ... (12.5.1)", 1008, [] { return RunGebaeudeEinmessungDialog(Gebaeude); }},
  }};
}

// The commands of the 2011 and 2008 editions: the parcel division (12.1) and the type-7
// position (12.3) are the edition's own, the others the shared dialogs over its records with
// its number-2 handler, then the cost split.
template <class Grenz, class Lageplan, const GebaeudeLayout& Gebaeude, class Bescheinigung, Number2Handler Follow>
constexpr std::array<PositionCommand, 7> OlderCommands(int (*zerlegung)(), const PositionCommand& typeSeven) {
  return {{
      {"Ze&rlegungsvermessung (12.1)", 1005, zerlegung},
      {"Grenzfestste&llungsvermessung (12.2)", 1006, [] { return RunGrenzDialog(LayoutOf<Grenz>(), Follow); }},
      typeSeven,
      {"&Lageplan (12.4)", 1010, [] { return RunLageplanDialog(LayoutOf<Lageplan>(), Follow); }},
      {"&Geb\xE4udeeinmessung (12.5)", 1008, [] { return RunGebaeudeEinmessungDialog(Gebaeude, Follow); }},
      {"Auskunft (14.2) / &Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009,
       [] { return RunBescheinigungsDialog(LayoutOf<Bescheinigung>()); }},
      {"Au&fteilung", 1003, RunAufteilungDialog},
  }};
}

struct EditionTable {
  EditionIdentity identity;
  uint8_t tz126Warning = 0;
  std::span<const PositionCommand> commands;
  std::span<const KeywordEntry> keywords;
  // The texts a copied calculation gets rows of its own for.
  std::vector<TextPlaces> textPlaces;
};

// Every edition is Bremen's, keeps 580 template positions, rounds day-sheet hours per
// period in quarters, keeps the incidental-cost sums, names no split kinds of its own and
// runs its templates on the shared providers' state (reset before a run, freed after it).
FeeOrdinanceDescriptor MakeDescriptor(const EditionTable& table);

// The bitmap of a position command's tool-bar button; 0 for any other command.
int CommandBitmap(std::span<const PositionCommand> commands, int command);

}  // namespace editions
