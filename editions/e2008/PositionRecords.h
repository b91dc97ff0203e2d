#pragma once
// The position records of the 2008 edition (Bremen, 17.09.2008): the 2011 edition's, but
// block type 7 is the building setting-out, a table of ten rows like the building survey's.

#include <array>
#include <cstddef>
#include <cstdint>

#include "editions/e2011/PositionRecords.h"

namespace edition2008 {

using edition2011::bescheinigung_t;
using edition2011::flurStueckTyp;
using edition2011::gebaeudeEinmessung_t;
using edition2011::kGebaeudeLayout;
using edition2011::grenzfeststellung_t;
using edition2011::lageplan_t;
using edition2011::zerlegungHaupt_t;

namespace layout {

using namespace edition2011::layout;

inline constexpr size_t kAbsteckungRowFields = 5;

}  // namespace layout

// Building setting-out, blocks (7, 1..99): ten rows, per row r at +14r 141 count, 142 value
// (whole currency units), the word at +6 that no control shows, 143 word +8, 144 text; then
// the position's values.
inline constexpr auto kAbsteckungFields = layout::MakeTableLayout(
    {{layout::Int16(0, 141)}, {layout::Int32(2, 142)}, {layout::Int16(6, 0)}, {layout::Int16(8, 143)},
     {layout::Int32(10, 144)}},
    {layout::Int16(140, layout::kHeaderNumber2), layout::Int32(142, layout::kHeaderAmount2),
     layout::Int16(146, 200), layout::Int16(148, 50), layout::Int16(150, 1)});
struct gebaeudeAbsteckung_t : RecordOf<7, 152, kAbsteckungFields> {
  static constexpr size_t kRows = layout::kTableRows;
  static constexpr int kMaxBlocks = 99;
  enum RowField : size_t { kAnzahl, kWert, kWort6, kWort8, kText };
  enum Field : size_t { kUN = kRows * layout::kAbsteckungRowFields, kBetrag2, kWert200, kVorhanden, kWert1 };

  // The field of row r (0-9).
  static constexpr size_t Row(size_t row, RowField field) { return row * layout::kAbsteckungRowFields + field; }
};

}  // namespace edition2008
