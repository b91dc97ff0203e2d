#pragma once
// The position records of the third edition: the newest edition's records without their
// control-201 field, the building survey without main buildings, and the survey of
// structures subject to proof (block type 15) of this edition only. Every number is
// signed little-endian; fields are numbered by their index in the layout.

#include <array>
#include <cstddef>
#include <cstdint>

#include "editions/common/GebaeudeRecBuf.h"
#include "editions/newest/PositionRecords.h"

namespace edition3 {

namespace layout = edition4::layout;

// Parcel division, block (1, 1) and the head of every parcel-list block; +6 is unused.
struct zerlegungHaupt_t : CPositionRecord {
  static constexpr int32_t kType = 1;
  static constexpr size_t kSize = 24;
  enum Field : size_t { kWert51, kWert53, kUE, kUN, kWert200, kVorhanden };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 51), layout::Int16(4, 53), layout::Int16(8, layout::kHeaderNumber1),
      layout::Int16(14, layout::kHeaderNumber2), layout::Int16(20, 200), layout::Int16(22, 50),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  zerlegungHaupt_t() : CPositionRecord(kSize, kLayout) {}
};

// The parcel rows are the newest edition's.
using flurStueckTyp = editions::flurStueckTyp;

// Boundary determination, block (6, 1).
struct grenzfeststellung_t : CPositionRecord {
  static constexpr int32_t kType = 6;
  static constexpr size_t kSize = 38;
  enum Field : size_t { kPunkte, kText, kUE, kUN, kWert200, kVorhanden, kWert51, kWert53 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 2),   layout::Int32(4, 1),   layout::Int16(12, layout::kHeaderNumber1),
      layout::Int16(18, layout::kHeaderNumber2),    layout::Int16(20, 200),
      layout::Int16(26, 50), layout::Int32(28, 51), layout::Int16(36, 53),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  grenzfeststellung_t() : CPositionRecord(kSize, kLayout) {}
};

// Transfer of boundary points into the terrain, block (7, 1).
struct uebertragungGp_t : CPositionRecord {
  static constexpr int32_t kType = 7;
  static constexpr size_t kSize = 20;
  enum Field : size_t { kPunkte, kText, kVorhanden, kUN, kWert53 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 2), layout::Int32(4, 1), layout::Int16(8, 50), layout::Int16(10, layout::kHeaderNumber2),
      layout::Int16(18, 53),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  uebertragungGp_t() : CPositionRecord(kSize, kLayout) {}
};

// Subsequent marking, block (8, 1).
struct abmarkung_t : CPositionRecord {
  static constexpr int32_t kType = 8;
  static constexpr size_t kSize = 42;
  enum Field : size_t { kText, kAnzahl2, kAnzahl3, kAnzahl4, kAnzahl5, kUE, kUN, kWert200, kVorhanden, kWert53, kBetrag };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 1),   layout::Int32(4, 2),   layout::Int32(8, 3),
      layout::Int32(12, 4),  layout::Int32(16, 5),  layout::Int16(20, layout::kHeaderNumber1),
      layout::Int16(26, layout::kHeaderNumber2),    layout::Int16(28, 200),
      layout::Int16(34, 50), layout::Int16(36, 53), layout::Int32(38, 6),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  abmarkung_t() : CPositionRecord(kSize, kLayout) {}
};

// Qualified site plan, block (5, 1): +14 is zeroed by every valid read, +16 only read.
struct lageplan_t : CPositionRecord {
  static constexpr int32_t kType = 5;
  static constexpr size_t kSize = 18;
  enum Field : size_t { kBaukosten, kAnzahl, kVorhanden, kUN, kWort14, kWort16 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 1),  layout::Int16(4, 2),  layout::Int16(6, 50), layout::Int16(8, layout::kHeaderNumber2),
      layout::Int16(14, layout::kRoleClearedOnRead), layout::Int16(16, layout::kRoleReadByProvider),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  lageplan_t() : CPositionRecord(kSize, kLayout) {}
};

// Certificates are the newest edition's.
using bescheinigung_t = edition4::bescheinigung_t;

namespace gebaeude {

inline constexpr size_t kRowFields = 5;

// Per row r at +14r: 141 count, 142 value (+2), 143 (+6), 144 (+8), 145 the text (+10);
// then the block's own fields.
constexpr std::array<RecordField, layout::kGebaeudeRows * kRowFields + 6> MakeLayout() {
  std::array<RecordField, layout::kGebaeudeRows * kRowFields + 6> fields{};
  for (size_t row = 0; row < layout::kGebaeudeRows; ++row) {
    const auto at = static_cast<uint16_t>(row * layout::kGebaeudeRowSize);
    RecordField* rowFields = &fields[row * kRowFields];
    rowFields[0] = layout::Int16(at, 141);
    rowFields[1] = layout::Int32(static_cast<uint16_t>(at + 2), 142);
    rowFields[2] = layout::Int16(static_cast<uint16_t>(at + 6), 143);
    rowFields[3] = layout::Int16(static_cast<uint16_t>(at + 8), 144);
    rowFields[4] = layout::Int32(static_cast<uint16_t>(at + 10), 145);
  }
  RecordField* block = &fields[layout::kGebaeudeRows * kRowFields];
  block[0] = layout::Int16(140, 50);
  block[1] = layout::Int16(142, 2);
  block[2] = layout::Int16(144, layout::kHeaderNumber1);
  block[3] = layout::Int16(150, layout::kHeaderNumber2);
  block[4] = layout::Int16(156, 200);
  block[5] = layout::Int16(158, 53);
  return fields;
}

}  // namespace gebaeude

// Building survey, blocks (2, 1..99): ten building rows of five fields and the position's
// values.
struct gebaeudeEinmessung_t : CPositionRecord {
  static constexpr int32_t kType = 2;
  static constexpr size_t kSize = 160;
  static constexpr size_t kRows = layout::kGebaeudeRows;
  static constexpr int kMaxBlocks = 99;
  using RowField = edition4::gebaeudeEinmessung_t::RowField;
  enum Field : size_t { kVorhanden = kRows * gebaeude::kRowFields, kWert2, kUE, kUN, kWert200, kWert53 };
  static constexpr auto kLayout = gebaeude::MakeLayout();
  static_assert(IsValidLayout(kLayout, kSize));
  gebaeudeEinmessung_t() : CPositionRecord(kSize, kLayout) {}

  // The field of row r (0-9); there is no main-building field.
  static constexpr size_t Row(size_t row, RowField field) { return row * gebaeude::kRowFields + field; }
};

inline constexpr editions::GebaeudeLayout kGebaeudeLayout{LayoutOf<gebaeudeEinmessung_t>(), gebaeude::kRowFields};

// Survey of structures subject to proof, blocks (15, 1..99): two counts, the position's
// flags and the hours of staff groups "11.1.1" to "11.1.3" in hundredths, row k at +22 + 8k
// as {kind 0 (control 61 + 2k), kind 1 (control 60 + 2k)}. +8 and +14 are unused.
struct gebaeudeEinmessungNachweispflichtig_t : CPositionRecord {
  static constexpr int32_t kType = 15;
  static constexpr size_t kSize = 46;
  static constexpr int kMaxBlocks = 99;
  static constexpr size_t kGruppen = 3;
  enum Field : size_t { kAnzahl1, kVorhanden, kAnzahl2, kUE, kUN, kWert200, kWert53, kStunden };
  static constexpr RecordField kLayout[] = {
      layout::Int16(0, 1),   layout::Int16(2, 50),  layout::Int16(4, 2),
      layout::Int16(6, layout::kHeaderNumber1),     layout::Int16(12, layout::kHeaderNumber2),
      layout::Int16(18, 200), layout::Int16(20, 53), layout::Int32(22, 61),
      layout::Int32(26, 60), layout::Int32(30, 63), layout::Int32(34, 62),
      layout::Int32(38, 65), layout::Int32(42, 64),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  gebaeudeEinmessungNachweispflichtig_t() : CPositionRecord(kSize, kLayout) {}

  // The hours of group k (0-2) and kind 0 or 1.
  static constexpr size_t Stunden(size_t group, int kind) { return kStunden + 2 * group + static_cast<size_t>(kind); }
};

}  // namespace edition3
