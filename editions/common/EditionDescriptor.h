#pragma once
// An edition's descriptor made from the little that differs between the editions: its
// identity, its position commands, its keywords, where its records keep invoice texts and
// the hooks around a template run. The rest is the same in every edition and set here once.

#include <functional>
#include <span>
#include <vector>

#include "editions/common/PositionTexts.h"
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

struct EditionTable {
  EditionIdentity identity;
  uint8_t tz126Warning = 0;
  std::span<const PositionCommand> commands;
  std::span<const KeywordEntry> keywords;
  // The texts a copied calculation gets rows of its own for.
  std::vector<TextPlaces> textPlaces;
  std::function<void()> beforeScriptRun;
  std::function<void()> afterScriptRun;
};

// Every edition is Bremen's, keeps 580 template positions, rounds day-sheet hours per
// period in quarters, keeps the incidental-cost sums and names no split kinds of its own.
FeeOrdinanceDescriptor MakeDescriptor(const EditionTable& table);

// The bitmap of a position command's tool-bar button; 0 for any other command.
int CommandBitmap(std::span<const PositionCommand> commands, int command);

}  // namespace editions
