#pragma once
// The copy of a calculation owns its own invoice texts: the second edition's places of text
// ids, for the newest edition's text copy.

#include <cstdint>
#include <vector>

class CRechAnsatz;

namespace edition2 {

// The building rows' texts and those of types 6 and 7.
void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie);

// The text offsets of the ten table rows of a building or setting-out block.
std::vector<uint16_t> TableRowTextOffsets();

}  // namespace edition2
