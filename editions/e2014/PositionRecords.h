#pragma once
// The position records of the 2014 edition: the 2018 edition's records without their
// control-201 field, the building survey without main buildings, and the survey of
// structures subject to proof (block type 15) of this edition only. Every number is
// signed little-endian; fields are numbered by their index in the layout.

#include <array>
#include <cstddef>
#include <cstdint>

#include "editions/common/GebaeudeRecBuf.h"
#include "editions/e2018/PositionRecords.h"

namespace edition2014 {

namespace layout = edition2018::layout;

// Parcel division, block (1, 1) and the head of every parcel-list block; +6 is unused.
inline constexpr auto kZerlegungHauptFields = layout::WithoutControl(edition2018::kZerlegungHauptFields, 201);
struct zerlegungHaupt_t : RecordOf<1, 24, kZerlegungHauptFields> {
  enum Field : size_t { kWert51, kWert53, kUE, kUN, kWert200, kVorhanden };
};

// The parcel rows are the 2018 edition's.
using flurStueckTyp = editions::flurStueckTyp;

// Boundary determination, block (6, 1).
inline constexpr auto kGrenzfeststellungFields = layout::WithoutControl(edition2018::kGrenzfeststellungFields, 201);
struct grenzfeststellung_t : RecordOf<6, 38, kGrenzfeststellungFields> {
  enum Field : size_t { kPunkte, kText, kUE, kUN, kWert200, kVorhanden, kWert51, kWert53 };
};

// Transfer of boundary points into the terrain, block (7, 1).
inline constexpr auto kUebertragungGpFields = layout::WithoutControl(edition2018::kUebertragungGpFields, 201);
struct uebertragungGp_t : RecordOf<7, 20, kUebertragungGpFields> {
  enum Field : size_t { kPunkte, kText, kVorhanden, kUN, kWert53 };
};

// Subsequent marking, block (8, 1): its four counts (Anzahl) are controls 2 to 5, each
// field named by its control (kAnzahl3: the count in control 3).
inline constexpr auto kAbmarkungFields = layout::WithoutControl(edition2018::kAbmarkungFields, 201);
struct abmarkung_t : RecordOf<8, 42, kAbmarkungFields> {
  enum Field : size_t { kText, kAnzahl2, kAnzahl3, kAnzahl4, kAnzahl5, kUE, kUN, kWert200, kVorhanden, kWert53, kBetrag };
};

// Qualified site plan, block (5, 1): +14 is zeroed by every valid read, +16 only read.
inline constexpr auto kLageplanFields = layout::WithoutControl(edition2018::kLageplanFields, 201);
struct lageplan_t : RecordOf<5, 18, kLageplanFields> {
  enum Field : size_t { kBaukosten, kAnzahl, kVorhanden, kUN, kWort14, kWort16 };
};

// Certificates are the 2018 edition's.
using bescheinigung_t = edition2018::bescheinigung_t;

// Building survey, blocks (2, 1..99): ten building rows of five fields, per row r at +14r
// 141 count, 142 value (+2), 143 (+6), 144 (+8), 145 the text (+10); then the position's
// values.
inline constexpr auto kGebaeudeFields = layout::MakeTableLayout(
    {{layout::Int16(0, 141)}, {layout::Int32(2, 142)}, {layout::Int16(6, 143)}, {layout::Int16(8, 144)},
     {layout::Int32(10, 145)}},
    {layout::Int16(140, 50), layout::Int16(142, 2), layout::Int16(144, layout::kHeaderNumber1),
     layout::Int16(150, layout::kHeaderNumber2), layout::Int16(156, 200), layout::Int16(158, 53)});
struct gebaeudeEinmessung_t : RecordOf<2, 160, kGebaeudeFields> {
  static constexpr size_t kRows = layout::kGebaeudeRows;
  static constexpr size_t kRowFields = 5;
  static constexpr int kMaxBlocks = 99;
  using RowField = edition2018::gebaeudeEinmessung_t::RowField;
  enum Field : size_t { kVorhanden = kRows * kRowFields, kWert2, kUE, kUN, kWert200, kWert53 };

  // The field of row r (0-9); there is no main-building field.
  static constexpr size_t Row(size_t row, RowField field) { return row * kRowFields + field; }
};

inline constexpr editions::GebaeudeLayout kGebaeudeLayout{LayoutOf<gebaeudeEinmessung_t>(),
                                                          gebaeudeEinmessung_t::kRowFields};

// Survey of structures subject to proof, blocks (15, 1..99): two counts, the position's
// flags and the hours of staff groups "11.1.1" to "11.1.3" in hundredths, row k at +22 + 8k
// as {kind 0 (control 61 + 2k), kind 1 (control 60 + 2k)}. +8 and +14 are unused.
inline constexpr RecordField kNachweispflichtigFields[] = {
    layout::Int16(0, 1),   layout::Int16(2, 50),  layout::Int16(4, 2),
    layout::Int16(6, layout::kHeaderNumber1),     layout::Int16(12, layout::kHeaderNumber2),
    layout::Int16(18, 200), layout::Int16(20, 53), layout::Int32(22, 61),
    layout::Int32(26, 60), layout::Int32(30, 63), layout::Int32(34, 62),
    layout::Int32(38, 65), layout::Int32(42, 64),
};
struct gebaeudeEinmessungNachweispflichtig_t : RecordOf<15, 46, kNachweispflichtigFields> {
  static constexpr int kMaxBlocks = 99;
  static constexpr size_t kGruppen = 3;
  enum Field : size_t { kAnzahl1, kVorhanden, kAnzahl2, kUE, kUN, kWert200, kWert53, kStunden };

  // The hours of group k (0-2) and kind 0 or 1.
  static constexpr size_t Stunden(size_t group, int kind) { return kStunden + 2 * group + static_cast<size_t>(kind); }
};

}  // namespace edition2014
