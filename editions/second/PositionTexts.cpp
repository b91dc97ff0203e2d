/*
 * Gathers the offsets of text ids in block types 2, 6 and 7 and passes them to the shared text
 * copier, so the copy of a calculation gets its own texts.
 */
#include "editions/second/PositionTexts.h"

#include "editions/common/PositionTexts.h"
#include "editions/second/PositionRecords.h"

namespace edition2 {

// Each row's text field starts 10 bytes into its 14-byte row, so the offsets are 10, 24, … up to
// 136 for row 9.
std::vector<uint16_t> TableRowTextOffsets() {
  std::vector<uint16_t> offsets;
  for (size_t row = 0; row < gebaeudeEinmessung_t::kRows; ++row)
    offsets.push_back(gebaeudeEinmessung_t::kLayout[gebaeudeEinmessung_t::Row(row, gebaeudeEinmessung_t::kText)].offset);
  return offsets;
}

void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie) {
  // Being static, this table is built on the first call only and then reused.
  static const editions::TextPlaces places[] = {
      {gebaeudeEinmessung_t::kType, TableRowTextOffsets()},
      {grenzfeststellung_t::kType, {grenzfeststellung_t::kLayout[grenzfeststellung_t::kText].offset}},
      {grenzauskunft_t::kType, {grenzauskunft_t::kLayout[grenzauskunft_t::kText].offset}},
  };
  editions::DuplicateTexts(quelle, kopie, places);
}

}  // namespace edition2
