#pragma once
// The position records of the first edition (Bremen, 17.09.2008): the second edition's, but
// block type 7 is the building setting-out, a table of ten rows like the building survey's.

#include <array>
#include <cstddef>
#include <cstdint>

#include "editions/second/PositionRecords.h"

namespace edition1 {

using edition2::bescheinigung_t;
using edition2::flurStueckTyp;
using edition2::gebaeudeEinmessung_t;
using edition2::grenzfeststellung_t;
using edition2::lageplan_t;
using edition2::zerlegungHaupt_t;

namespace layout {

using namespace edition2::layout;

inline constexpr size_t kAbsteckungRowFields = 5;

// Per row r at +14r: 141 count, 142 value (whole currency units), the word at +6 that no
// control shows, 143 word +8, 144 text; then the block's own fields.
constexpr std::array<RecordField, kTableRows * kAbsteckungRowFields + 5> MakeAbsteckungLayout() {
  std::array<RecordField, kTableRows * kAbsteckungRowFields + 5> fields{};
  for (size_t row = 0; row < kTableRows; ++row) {
    const auto at = static_cast<uint16_t>(row * kTableRowSize);
    RecordField* rowFields = &fields[row * kAbsteckungRowFields];
    rowFields[0] = Int16(at, 141);
    rowFields[1] = Int32(static_cast<uint16_t>(at + 2), 142);
    rowFields[2] = Int16(static_cast<uint16_t>(at + 6), 0);
    rowFields[3] = Int16(static_cast<uint16_t>(at + 8), 143);
    rowFields[4] = Int32(static_cast<uint16_t>(at + 10), 144);
  }
  RecordField* block = &fields[kTableRows * kAbsteckungRowFields];
  block[0] = Int16(140, kHeaderNumber2);
  block[1] = Int32(142, kHeaderAmount2);
  block[2] = Int16(146, 200);
  block[3] = Int16(148, 50);
  block[4] = Int16(150, 1);
  return fields;
}

}  // namespace layout

// Building setting-out, blocks (7, 1..99): ten rows and the position's values.
struct gebaeudeAbsteckung_t : CPositionRecord {
  static constexpr int32_t kType = 7;
  static constexpr size_t kSize = 152;
  static constexpr size_t kRows = layout::kTableRows;
  static constexpr int kMaxBlocks = 99;
  enum RowField : size_t { kAnzahl, kWert, kWort6, kWort8, kText };
  enum Field : size_t { kUN = kRows * layout::kAbsteckungRowFields, kBetrag2, kWert200, kVorhanden, kWert1 };
  static constexpr auto kLayout = layout::MakeAbsteckungLayout();
  static_assert(IsValidLayout(kLayout, kSize));
  gebaeudeAbsteckung_t() : CPositionRecord(kSize, kLayout) {}

  // The field of row r (0-9).
  static constexpr size_t Row(size_t row, RowField field) { return row * layout::kAbsteckungRowFields + field; }
};

}  // namespace edition1
