#pragma once
// The position records of the newest edition: each is its block's byte image with the
// layout of its fields (calc/PositionRecord.h, editions/common/PositionLayout.h). Text ids
// name rows of "QVRechnungstext", 0 for none. Bytes not in a layout are reserved and keep
// what was loaded.
//
// The layouts are data: an older edition with the same fields at other places supplies its
// own table and size to CPositionRecord.

#include <array>
#include <cstddef>
#include <cstdint>

#include "calc/PositionRecord.h"
#include "editions/common/PositionLayout.h"

namespace edition4 {

namespace layout {
using namespace editions::layout;
}  // namespace layout

// Parcel division, block (1, 1) and the head of every block of the parcel list.
struct zerlegungHaupt_t : CPositionRecord {
  static constexpr int32_t kType = 1;
  static constexpr size_t kSize = 24;
  enum Field : size_t { kWert51, kWert53, kWert201, kUE, kUN, kWert200, kVorhanden };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 51),  layout::Int16(4, 53),  layout::Int16(6, 201),
      layout::Int16(8, layout::kHeaderNumber1),     layout::Int16(14, layout::kHeaderNumber2),
      layout::Int16(20, 200), layout::Int16(22, 50),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  zerlegungHaupt_t() : CPositionRecord(kSize, kLayout) {}
};

// The parcel rows are every edition's.
using editions::flurStueckTyp;

// Boundary determination, block (6, 1).
struct grenzfeststellung_t : CPositionRecord {
  static constexpr int32_t kType = 6;
  static constexpr size_t kSize = 40;
  enum Field : size_t { kPunkte, kText, kUE, kUN, kWert200, kVorhanden, kWert51, kWert53, kWert201 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 2),   layout::Int32(4, 1),   layout::Int16(12, layout::kHeaderNumber1),
      layout::Int16(18, layout::kHeaderNumber2),    layout::Int16(20, 200),
      layout::Int16(26, 50), layout::Int32(28, 51), layout::Int16(36, 53),
      layout::Int16(38, 201),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  grenzfeststellung_t() : CPositionRecord(kSize, kLayout) {}
};

// Transfer of boundary points into the terrain, block (7, 1).
struct uebertragungGp_t : CPositionRecord {
  static constexpr int32_t kType = 7;
  static constexpr size_t kSize = 22;
  enum Field : size_t { kPunkte, kText, kVorhanden, kUN, kWert53, kWert201 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 2),  layout::Int32(4, 1),  layout::Int16(8, 50), layout::Int16(10, layout::kHeaderNumber2),
      layout::Int16(18, 53), layout::Int16(20, 201),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  uebertragungGp_t() : CPositionRecord(kSize, kLayout) {}
};

// Subsequent marking, block (8, 1).
struct abmarkung_t : CPositionRecord {
  static constexpr int32_t kType = 8;
  static constexpr size_t kSize = 44;
  static constexpr size_t kAnzahlen = 4;
  enum Field : size_t {
    kText, kAnzahl2, kAnzahl3, kAnzahl4, kAnzahl5, kUE, kUN, kWert200, kVorhanden, kWert53, kBetrag, kWert201
  };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 1),   layout::Int32(4, 2),   layout::Int32(8, 3),
      layout::Int32(12, 4),  layout::Int32(16, 5),  layout::Int16(20, layout::kHeaderNumber1),
      layout::Int16(26, layout::kHeaderNumber2),    layout::Int16(28, 200),
      layout::Int16(34, 50), layout::Int16(36, 53), layout::Int32(38, 6),
      layout::Int16(42, 201),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  abmarkung_t() : CPositionRecord(kSize, kLayout) {}

  // Count k (0-3) of controls 2 to 5.
  static constexpr size_t Anzahl(size_t k) { return kAnzahl2 + k; }
};

// Qualified site plan, block (5, 1). +14 is zeroed by every valid read; +16 belongs to no
// control and is only read by the providers.
struct lageplan_t : CPositionRecord {
  static constexpr int32_t kType = 5;
  static constexpr size_t kSize = 20;
  enum Field : size_t { kBaukosten, kAnzahl, kVorhanden, kUN, kWort14, kWort16, kWert201 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 1),  layout::Int16(4, 2),  layout::Int16(6, 50), layout::Int16(8, layout::kHeaderNumber2),
      layout::Int16(14, layout::kRoleClearedOnRead), layout::Int16(16, layout::kRoleReadByProvider),
      layout::Int16(18, 201),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  lageplan_t() : CPositionRecord(kSize, kLayout) {}
};

// Certificates, block (4, 1): six counts of controls 2 to 7 behind a reserved word.
struct bescheinigung_t : CPositionRecord {
  static constexpr int32_t kType = 4;
  static constexpr size_t kSize = 14;
  static constexpr size_t kAnzahlen = 6;
  static constexpr RecordField kLayout[] = {
      layout::Int16(2, 2), layout::Int16(4, 3), layout::Int16(6, 4),
      layout::Int16(8, 5), layout::Int16(10, 6), layout::Int16(12, 7),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  bescheinigung_t() : CPositionRecord(kSize, kLayout) {}

  // Count k (0-5), the one of control k + 2.
  static constexpr size_t Anzahl(size_t k) { return k; }
};

// Presentation outputs, block (17, 1): six counts of controls 1 to 6.
struct praesentationsausgaben_t : CPositionRecord {
  static constexpr int32_t kType = 17;
  static constexpr size_t kSize = 24;
  static constexpr size_t kAnzahlen = 6;
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 1),  layout::Int32(4, 2),  layout::Int32(8, 3),
      layout::Int32(12, 4), layout::Int32(16, 5), layout::Int32(20, 6),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  praesentationsausgaben_t() : CPositionRecord(kSize, kLayout) {}

  // Count k (0-5), the one of control k + 1.
  static constexpr size_t Anzahl(size_t k) { return k; }
};

namespace layout {

// Controls 1-8 at +0..+28, +32 reserved, 11 at +36, 12 at +40, 10 at +44, 13-25 at +48..+96;
// ordered by control, so control c is field c - 1 up to 8 and c - 2 from 10 on.
constexpr std::array<RecordField, 24> MakeGeobasisdatenLayout() {
  std::array<RecordField, 24> fields{};
  for (int32_t control = 1; control <= 8; ++control)
    fields[static_cast<size_t>(control - 1)] = Int32(static_cast<uint16_t>(4 * (control - 1)), control);
  fields[8] = Int32(44, 10);
  fields[9] = Int32(36, 11);
  fields[10] = Int32(40, 12);
  for (int32_t control = 13; control <= 25; ++control)
    fields[static_cast<size_t>(control - 2)] = Int32(static_cast<uint16_t>(48 + 4 * (control - 13)), control);
  return fields;
}

}  // namespace layout

// Digital base data, blocks (16, 1..99).
struct digitaleGeobasisdaten_t : CPositionRecord {
  static constexpr int32_t kType = 16;
  static constexpr size_t kSize = 100;
  static constexpr int kMaxBlocks = 99;
  static constexpr auto kLayout = layout::MakeGeobasisdatenLayout();
  static_assert(IsValidLayout(kLayout, kSize));
  digitaleGeobasisdaten_t() : CPositionRecord(kSize, kLayout) {}

  // The field of control 1-8 or 10-25.
  static constexpr size_t Control(int control) { return static_cast<size_t>(control <= 8 ? control - 1 : control - 2); }
};

// Withdrawal of an application, block (18, 1): the hours of staff groups "11.1.1" to
// "11.1.3" in hundredths, pair j at +8j as {kind 0 (control 61 + 2j), kind 1 (control
// 60 + 2j)}, and the text at +24.
struct antragsruecknahme_t : CPositionRecord {
  static constexpr int32_t kType = 18;
  static constexpr size_t kSize = 28;
  static constexpr size_t kGruppen = 3;
  static constexpr size_t kText = 6;
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 61),  layout::Int32(4, 60),  layout::Int32(8, 63), layout::Int32(12, 62),
      layout::Int32(16, 65), layout::Int32(20, 64), layout::Int32(24, 1),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  antragsruecknahme_t() : CPositionRecord(kSize, kLayout) {}

  // The hours of group j (0-2) and kind 0 or 1.
  static constexpr size_t Stunden(size_t group, int kind) { return 2 * group + static_cast<size_t>(kind); }
};

namespace layout {

inline constexpr size_t kGebaeudeRows = kTableRows;
inline constexpr size_t kGebaeudeRowSize = kTableRowSize;
inline constexpr size_t kGebaeudeRowFields = 6;

// Per row r: 141 at +14r, 143 at +2, 144 at +6, 145 at +8, the text (146) at +10 and the
// main buildings (142) at +162 + 2r; then the block's own fields.
constexpr std::array<RecordField, kGebaeudeRows * kGebaeudeRowFields + 7> MakeGebaeudeLayout() {
  std::array<RecordField, kGebaeudeRows * kGebaeudeRowFields + 7> fields{};
  for (size_t row = 0; row < kGebaeudeRows; ++row) {
    const auto at = static_cast<uint16_t>(row * kGebaeudeRowSize);
    RecordField* rowFields = &fields[row * kGebaeudeRowFields];
    rowFields[0] = Int16(at, 141);
    rowFields[1] = Int32(static_cast<uint16_t>(at + 2), 143);
    rowFields[2] = Int16(static_cast<uint16_t>(at + 6), 144);
    rowFields[3] = Int16(static_cast<uint16_t>(at + 8), 145);
    rowFields[4] = Int32(static_cast<uint16_t>(at + 10), 146);
    rowFields[5] = Int16(static_cast<uint16_t>(162 + 2 * row), 142);
  }
  RecordField* block = &fields[kGebaeudeRows * kGebaeudeRowFields];
  block[0] = Int16(140, 50);
  block[1] = Int16(142, 2);
  block[2] = Int16(144, kHeaderNumber1);
  block[3] = Int16(150, kHeaderNumber2);
  block[4] = Int16(156, 200);
  block[5] = Int16(158, 53);
  block[6] = Int16(160, 201);
  return fields;
}

}  // namespace layout

// Building survey, blocks (2, 1..99): ten building rows and the position's values.
struct gebaeudeEinmessung_t : CPositionRecord {
  static constexpr int32_t kType = 2;
  static constexpr size_t kSize = 182;
  static constexpr size_t kRows = layout::kGebaeudeRows;
  static constexpr int kMaxBlocks = 99;
  using RowField = editions::GebaeudeLayout::RowField;
  using enum editions::GebaeudeLayout::RowField;
  enum Field : size_t {
    kVorhanden = kRows * layout::kGebaeudeRowFields, kWert2, kUE, kUN, kWert200, kWert53, kWert201
  };
  static constexpr auto kLayout = layout::MakeGebaeudeLayout();
  static_assert(IsValidLayout(kLayout, kSize));
  gebaeudeEinmessung_t() : CPositionRecord(kSize, kLayout) {}

  // The field of row r (0-9).
  static constexpr size_t Row(size_t row, RowField field) { return row * layout::kGebaeudeRowFields + field; }
};

using editions::GebaeudeLayout;

inline constexpr GebaeudeLayout kNewestGebaeudeLayout{LayoutOf<gebaeudeEinmessung_t>(), layout::kGebaeudeRowFields};

}  // namespace edition4
