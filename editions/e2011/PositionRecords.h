#pragma once
// The position records of the 2011 edition (Bremen, 25.05.2011): each is its block's byte
// image with the layout of its fields (calc/PositionRecord.h, editions/common/PositionLayout.h).
// Here the header keeps the amounts of number 1 and number 2 (20002, 20005) in the records.
// Text ids name rows of "QVRechnungstext", 0 for none. Bytes not in a layout keep what was
// loaded. The 2008 edition takes every record but its type 7 from here.

#include <array>
#include <cstddef>
#include <cstdint>

#include "calc/PositionRecord.h"
#include "editions/common/PositionLayout.h"

namespace edition2011 {

namespace layout {
using namespace editions::layout;
}  // namespace layout

// Parcel division, block (1, 1) and the head of every block of the parcel list.
inline constexpr RecordField kZerlegungHauptFields[] = {
    layout::Int32(0, 1),   layout::Int32(4, 2),
    layout::Int16(8, layout::kHeaderNumber1),  layout::Int32(10, layout::kHeaderAmount1),
    layout::Int16(14, layout::kHeaderNumber2), layout::Int32(16, layout::kHeaderAmount2),
    layout::Int16(20, 200), layout::Int16(22, 50),
};
struct zerlegungHaupt_t : RecordOf<1, 24, kZerlegungHauptFields> {
  enum Field : size_t { kWert1, kWert2, kUE, kBetrag1, kUN, kBetrag2, kWert200, kVorhanden };
};

// The parcel rows are every edition's.
using editions::flurStueckTyp;

// Boundary determination, block (6, 1); +8 is not used.
inline constexpr RecordField kGrenzfeststellungFields[] = {
    layout::Int32(0, 2),   layout::Int32(4, 1),
    layout::Int16(12, layout::kHeaderNumber1), layout::Int32(14, layout::kHeaderAmount1),
    layout::Int16(18, layout::kHeaderNumber2), layout::Int16(20, 200),
    layout::Int32(22, layout::kHeaderAmount2), layout::Int16(26, 50),
};
struct grenzfeststellung_t : RecordOf<6, 28, kGrenzfeststellungFields> {
  enum Field : size_t { kPunkte, kText, kUE, kBetrag1, kUN, kWert200, kBetrag2, kVorhanden };
};

// Official boundary information, block (7, 1).
inline constexpr RecordField kGrenzauskunftFields[] = {
    layout::Int32(0, 2),  layout::Int32(4, 1),  layout::Int16(8, 50), layout::Int16(10, layout::kHeaderNumber2),
    layout::Int16(12, 200), layout::Int32(14, layout::kHeaderAmount2),
};
struct grenzauskunft_t : RecordOf<7, 18, kGrenzauskunftFields> {
  enum Field : size_t { kPunkte, kText, kVorhanden, kUN, kWert200, kBetrag2 };
};

// Site plan, block (5, 1). +14 holds control 200.
inline constexpr RecordField kLageplanFields[] = {
    layout::Int32(0, 1),  layout::Int16(4, 2),  layout::Int16(6, 50), layout::Int16(8, layout::kHeaderNumber2),
    layout::Int32(10, layout::kHeaderAmount2), layout::Int16(14, 200),
};
struct lageplan_t : RecordOf<5, 16, kLageplanFields> {
  enum Field : size_t { kBaukosten, kAnzahl, kVorhanden, kUN, kBetrag2, kWert200 };
};

// Information and certificates, block (4, 1): seven counts of controls 1 to 7.
inline constexpr RecordField kBescheinigungFields[] = {
    layout::Int16(0, 1), layout::Int16(2, 2),  layout::Int16(4, 3),  layout::Int16(6, 4),
    layout::Int16(8, 5), layout::Int16(10, 6), layout::Int16(12, 7),
};
struct bescheinigung_t : RecordOf<4, 14, kBescheinigungFields> {
  static constexpr size_t kAnzahlen = 7;

  // Count k (0-6), the one of control k + 1.
  static constexpr size_t Anzahl(size_t k) { return k; }
};

namespace layout {

inline constexpr size_t kGebaeudeRowFields = 5;

}  // namespace layout

// Building survey, blocks (2, 1..99): ten building rows, per row r at +14r 141 count, 142
// value (whole currency units), 143 word +6, 144 word +8, 145 text; then the position's
// values.
inline constexpr auto kGebaeudeFields = layout::MakeTableLayout(
    {{layout::Int16(0, 141)}, {layout::Int32(2, 142)}, {layout::Int16(6, 143)}, {layout::Int16(8, 144)},
     {layout::Int32(10, 145)}},
    {layout::Int16(140, 50), layout::Int16(142, 2), layout::Int16(144, layout::kHeaderNumber1),
     layout::Int32(146, layout::kHeaderAmount1), layout::Int16(150, layout::kHeaderNumber2),
     layout::Int32(152, layout::kHeaderAmount2), layout::Int16(156, 200)});
struct gebaeudeEinmessung_t : RecordOf<2, 158, kGebaeudeFields> {
  static constexpr size_t kRows = layout::kTableRows;
  static constexpr int kMaxBlocks = 99;
  enum RowField : size_t { kAnzahl, kWert, kWort6, kWort8, kText };
  enum Field : size_t {
    kVorhanden = kRows * layout::kGebaeudeRowFields, kWert2, kUE, kBetrag1, kUN, kBetrag2, kWert200
  };

  // The field of row r (0-9).
  static constexpr size_t Row(size_t row, RowField field) { return row * layout::kGebaeudeRowFields + field; }
};

// The building table as the shared table dialog reads it.
inline constexpr editions::GebaeudeLayout kGebaeudeLayout{LayoutOf<gebaeudeEinmessung_t>(), layout::kGebaeudeRowFields};

}  // namespace edition2011
