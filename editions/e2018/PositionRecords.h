#pragma once
// The position records of the 2018 edition: each is its block's byte image with the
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

namespace edition2018 {

namespace layout {
using namespace editions::layout;
}  // namespace layout

// Parcel division, block (1, 1) and the head of every block of the parcel list.
inline constexpr RecordField kZerlegungHauptFields[] = {
    layout::Int32(0, 51),  layout::Int16(4, 53),  layout::Int16(6, 201),
    layout::Int16(8, layout::kHeaderNumber1),     layout::Int16(14, layout::kHeaderNumber2),
    layout::Int16(20, 200), layout::Int16(22, 50),
};
struct zerlegungHaupt_t : RecordOf<1, 24, kZerlegungHauptFields> {
  enum Field : size_t { kWert51, kWert53, kWert201, kUE, kUN, kWert200, kVorhanden };
};

// The parcel rows are every edition's.
using editions::flurStueckTyp;

// Boundary determination, block (6, 1).
inline constexpr RecordField kGrenzfeststellungFields[] = {
    layout::Int32(0, 2),   layout::Int32(4, 1),   layout::Int16(12, layout::kHeaderNumber1),
    layout::Int16(18, layout::kHeaderNumber2),    layout::Int16(20, 200),
    layout::Int16(26, 50), layout::Int32(28, 51), layout::Int16(36, 53),
    layout::Int16(38, 201),
};
struct grenzfeststellung_t : RecordOf<6, 40, kGrenzfeststellungFields> {
  enum Field : size_t { kPunkte, kText, kUE, kUN, kWert200, kVorhanden, kWert51, kWert53, kWert201 };
};

// Transfer of boundary points into the terrain, block (7, 1).
inline constexpr RecordField kUebertragungGpFields[] = {
    layout::Int32(0, 2),  layout::Int32(4, 1),  layout::Int16(8, 50), layout::Int16(10, layout::kHeaderNumber2),
    layout::Int16(18, 53), layout::Int16(20, 201),
};
struct uebertragungGp_t : RecordOf<7, 22, kUebertragungGpFields> {
  enum Field : size_t { kPunkte, kText, kVorhanden, kUN, kWert53, kWert201 };
};

// Subsequent marking, block (8, 1).
inline constexpr RecordField kAbmarkungFields[] = {
    layout::Int32(0, 1),   layout::Int32(4, 2),   layout::Int32(8, 3),
    layout::Int32(12, 4),  layout::Int32(16, 5),  layout::Int16(20, layout::kHeaderNumber1),
    layout::Int16(26, layout::kHeaderNumber2),    layout::Int16(28, 200),
    layout::Int16(34, 50), layout::Int16(36, 53), layout::Int32(38, 6),
    layout::Int16(42, 201),
};
struct abmarkung_t : RecordOf<8, 44, kAbmarkungFields> {
  static constexpr size_t kAnzahlen = 4;
  enum Field : size_t {
    kText, kAnzahl2, kAnzahl3, kAnzahl4, kAnzahl5, kUE, kUN, kWert200, kVorhanden, kWert53, kBetrag, kWert201
  };

  // Count (Anzahl) k (0-3), in controls 2 to 5: kAnzahl3 is the count in control 3.
  static constexpr size_t Anzahl(size_t k) { return kAnzahl2 + k; }
};

// Qualified site plan, block (5, 1). +14 is zeroed by every valid read; +16 belongs to no
// control and is only read by the providers.
inline constexpr RecordField kLageplanFields[] = {
    layout::Int32(0, 1),  layout::Int16(4, 2),  layout::Int16(6, 50), layout::Int16(8, layout::kHeaderNumber2),
    layout::Int16(14, layout::kRoleClearedOnRead), layout::Int16(16, layout::kRoleReadByProvider),
    layout::Int16(18, 201),
};
struct lageplan_t : RecordOf<5, 20, kLageplanFields> {
  enum Field : size_t { kBaukosten, kAnzahl, kVorhanden, kUN, kWort14, kWort16, kWert201 };
};

// Certificates, block (4, 1): six counts of controls 2 to 7 behind a reserved word.
inline constexpr RecordField kBescheinigungFields[] = {
    layout::Int16(2, 2), layout::Int16(4, 3), layout::Int16(6, 4),
    layout::Int16(8, 5), layout::Int16(10, 6), layout::Int16(12, 7),
};
struct bescheinigung_t : RecordOf<4, 14, kBescheinigungFields> {
  static constexpr size_t kAnzahlen = 6;

  // Count k (0-5), the one of control k + 2.
  static constexpr size_t Anzahl(size_t k) { return k; }
};

// Presentation outputs, block (17, 1): six counts of controls 1 to 6.
inline constexpr RecordField kPraesentationsausgabenFields[] = {
    layout::Int32(0, 1),  layout::Int32(4, 2),  layout::Int32(8, 3),
    layout::Int32(12, 4), layout::Int32(16, 5), layout::Int32(20, 6),
};
struct praesentationsausgaben_t : RecordOf<17, 24, kPraesentationsausgabenFields> {
  static constexpr size_t kAnzahlen = 6;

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
inline constexpr auto kGeobasisdatenFields = layout::MakeGeobasisdatenLayout();
struct digitaleGeobasisdaten_t : RecordOf<16, 100, kGeobasisdatenFields> {
  static constexpr int kMaxBlocks = 99;

  // The field of control 1-8 or 10-25.
  static constexpr size_t Control(int control) { return static_cast<size_t>(control <= 8 ? control - 1 : control - 2); }
};

// Withdrawal of an application, block (18, 1): the hours of staff groups "11.1.1" to
// "11.1.3" in hundredths, pair j at +8j as {kind 0 (control 61 + 2j), kind 1 (control
// 60 + 2j)}, and the text at +24.
inline constexpr RecordField kAntragsruecknahmeFields[] = {
    layout::Int32(0, 61),  layout::Int32(4, 60),  layout::Int32(8, 63), layout::Int32(12, 62),
    layout::Int32(16, 65), layout::Int32(20, 64), layout::Int32(24, 1),
};
struct antragsruecknahme_t : RecordOf<18, 28, kAntragsruecknahmeFields> {
  static constexpr size_t kGruppen = 3;
  static constexpr size_t kText = 6;

  // The hours of group j (0-2) and kind 0 or 1.
  static constexpr size_t Stunden(size_t group, int kind) { return 2 * group + static_cast<size_t>(kind); }
};

namespace layout {

inline constexpr size_t kGebaeudeRows = kTableRows;
inline constexpr size_t kGebaeudeRowFields = 6;

}  // namespace layout

// Building survey, blocks (2, 1..99): per row r 141 at +14r, 143 at +2, 144 at +6, 145 at
// +8, the text (146) at +10 and the main buildings (142) at +162 + 2r; then the block's
// own fields.
inline constexpr auto kGebaeudeFields = layout::MakeTableLayout(
    {{layout::Int16(0, 141)}, {layout::Int32(2, 143)}, {layout::Int16(6, 144)}, {layout::Int16(8, 145)},
     {layout::Int32(10, 146)}, {layout::Int16(162, 142), 2}},
    {layout::Int16(140, 50), layout::Int16(142, 2), layout::Int16(144, layout::kHeaderNumber1),
     layout::Int16(150, layout::kHeaderNumber2), layout::Int16(156, 200), layout::Int16(158, 53),
     layout::Int16(160, 201)});
struct gebaeudeEinmessung_t : RecordOf<2, 182, kGebaeudeFields> {
  static constexpr size_t kRows = layout::kGebaeudeRows;
  static constexpr int kMaxBlocks = 99;
  using RowField = editions::GebaeudeLayout::RowField;
  using enum editions::GebaeudeLayout::RowField;
  enum Field : size_t {
    kVorhanden = kRows * layout::kGebaeudeRowFields, kWert2, kUE, kUN, kWert200, kWert53, kWert201
  };

  // The field of row r (0-9).
  static constexpr size_t Row(size_t row, RowField field) { return row * layout::kGebaeudeRowFields + field; }
};

using editions::GebaeudeLayout;

inline constexpr GebaeudeLayout kNewestGebaeudeLayout{LayoutOf<gebaeudeEinmessung_t>(), layout::kGebaeudeRowFields};

}  // namespace edition2018
