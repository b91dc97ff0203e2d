#pragma once
// The copy of a calculation owns its own invoice texts: every text id a record holds is
// replaced by the id of a copy of that text, made for the target's order.

#include <cstdint>
#include <span>

class CRechAnsatz;

namespace edition2 {

// Where the records of one block type hold text ids.
struct TextPlaces {
  int32_t type;
  std::span<const uint16_t> offsets;
};

void DuplicateTexts(std::span<const TextPlaces> places, CRechAnsatz& quelle, CRechAnsatz& kopie);
// The second edition's: the building rows' texts and those of types 6 and 7.
void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie);

// The text offsets of the ten table rows of a building or setting-out block.
std::span<const uint16_t> TableRowTextOffsets();

}  // namespace edition2
