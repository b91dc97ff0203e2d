#pragma once
// The position records of the second edition (Bremen, 25.05.2011): each is its block's byte
// image with the layout of its fields (calc/PositionRecord.h). Every number is signed
// little-endian. A field's control is its form control or table field; the header bindings
// show number 1 in 20001 and its amount in 20002, number 2 in 20004 and its amount in 20005.
// Text ids name rows of "QVRechnungstext", 0 for none. Bytes not in a layout keep what was
// loaded. The first edition takes every record but its type 7 from here.

#include <array>
#include <cstddef>
#include <cstdint>

#include "calc/PositionRecord.h"

namespace edition2 {

namespace layout {

constexpr RecordField Int16(uint16_t offset, int32_t control) { return {offset, 2, FieldCoding::kSigned, control}; }
constexpr RecordField Int32(uint16_t offset, int32_t control) { return {offset, 4, FieldCoding::kSigned, control}; }

inline constexpr int32_t kHeaderNumber1 = 20001;
inline constexpr int32_t kHeaderAmount1 = 20002;
inline constexpr int32_t kHeaderNumber2 = 20004;
inline constexpr int32_t kHeaderAmount2 = 20005;

// Ten table rows of 14 bytes at the start of a building block (and of the first edition's
// setting-out block).
inline constexpr size_t kTableRows = 10;
inline constexpr size_t kTableRowSize = 14;

}  // namespace layout

// Parcel division, block (1, 1) and the head of every block of the parcel list.
struct zerlegungHaupt_t : CPositionRecord {
  static constexpr int32_t kType = 1;
  static constexpr size_t kSize = 24;
  enum Field : size_t { kWert1, kWert2, kUE, kBetrag1, kUN, kBetrag2, kWert200, kVorhanden };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 1),
      layout::Int32(4, 2),
      layout::Int16(8, layout::kHeaderNumber1),
      layout::Int32(10, layout::kHeaderAmount1),
      layout::Int16(14, layout::kHeaderNumber2),
      layout::Int32(16, layout::kHeaderAmount2),
      layout::Int16(20, 200),
      layout::Int16(22, 50),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  zerlegungHaupt_t() : CPositionRecord(kSize, kLayout) {}
};

// One parcel row of the parcel list (table fields 141-146), as in every edition.
struct flurStueckTyp : CPositionRecord {
  static constexpr int32_t kType = 1;
  static constexpr size_t kSize = 22;
  static constexpr size_t kBezeichnungLength = 10;
  enum Field : size_t { kFlaeche, kWert, kKostentraeger, kBezeichnung, kReststueck };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 142),
      layout::Int32(4, 144),
      layout::Int16(8, 146),
      {10, kBezeichnungLength, FieldCoding::kText, 141},
      layout::Int16(20, 145),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  flurStueckTyp() : CPositionRecord(kSize, kLayout) {}
};

// Boundary determination, block (6, 1); +8 is not used.
struct grenzfeststellung_t : CPositionRecord {
  static constexpr int32_t kType = 6;
  static constexpr size_t kSize = 28;
  enum Field : size_t { kPunkte, kText, kUE, kBetrag1, kUN, kWert200, kBetrag2, kVorhanden };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 2),
      layout::Int32(4, 1),
      layout::Int16(12, layout::kHeaderNumber1),
      layout::Int32(14, layout::kHeaderAmount1),
      layout::Int16(18, layout::kHeaderNumber2),
      layout::Int16(20, 200),
      layout::Int32(22, layout::kHeaderAmount2),
      layout::Int16(26, 50),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  grenzfeststellung_t() : CPositionRecord(kSize, kLayout) {}
};

// Official boundary information, block (7, 1).
struct grenzauskunft_t : CPositionRecord {
  static constexpr int32_t kType = 7;
  static constexpr size_t kSize = 18;
  enum Field : size_t { kPunkte, kText, kVorhanden, kUN, kWert200, kBetrag2 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 2),
      layout::Int32(4, 1),
      layout::Int16(8, 50),
      layout::Int16(10, layout::kHeaderNumber2),
      layout::Int16(12, 200),
      layout::Int32(14, layout::kHeaderAmount2),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  grenzauskunft_t() : CPositionRecord(kSize, kLayout) {}
};

// Site plan, block (5, 1). +14 holds control 200.
struct lageplan_t : CPositionRecord {
  static constexpr int32_t kType = 5;
  static constexpr size_t kSize = 16;
  enum Field : size_t { kBaukosten, kAnzahl, kVorhanden, kUN, kBetrag2, kWert200 };
  static constexpr RecordField kLayout[] = {
      layout::Int32(0, 1),
      layout::Int16(4, 2),
      layout::Int16(6, 50),
      layout::Int16(8, layout::kHeaderNumber2),
      layout::Int32(10, layout::kHeaderAmount2),
      layout::Int16(14, 200),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  lageplan_t() : CPositionRecord(kSize, kLayout) {}
};

// Information and certificates, block (4, 1): seven counts of controls 1 to 7.
struct bescheinigung_t : CPositionRecord {
  static constexpr int32_t kType = 4;
  static constexpr size_t kSize = 14;
  static constexpr size_t kAnzahlen = 7;
  static constexpr RecordField kLayout[] = {
      layout::Int16(0, 1), layout::Int16(2, 2),  layout::Int16(4, 3),  layout::Int16(6, 4),
      layout::Int16(8, 5), layout::Int16(10, 6), layout::Int16(12, 7),
  };
  static_assert(IsValidLayout(kLayout, kSize));
  bescheinigung_t() : CPositionRecord(kSize, kLayout) {}

  // Count k (0-6), the one of control k + 1.
  static constexpr size_t Anzahl(size_t k) { return k; }
};

namespace layout {

inline constexpr size_t kGebaeudeRowFields = 5;

// Per row r at +14r: 141 count, 142 value (whole currency units), 143 word +6, 144 word +8,
// 145 text; then the block's own fields.
constexpr std::array<RecordField, kTableRows * kGebaeudeRowFields + 7> MakeGebaeudeLayout() {
  std::array<RecordField, kTableRows * kGebaeudeRowFields + 7> fields{};
  for (size_t row = 0; row < kTableRows; ++row) {
    const auto at = static_cast<uint16_t>(row * kTableRowSize);
    RecordField* rowFields = &fields[row * kGebaeudeRowFields];
    rowFields[0] = Int16(at, 141);
    rowFields[1] = Int32(static_cast<uint16_t>(at + 2), 142);
    rowFields[2] = Int16(static_cast<uint16_t>(at + 6), 143);
    rowFields[3] = Int16(static_cast<uint16_t>(at + 8), 144);
    rowFields[4] = Int32(static_cast<uint16_t>(at + 10), 145);
  }
  RecordField* block = &fields[kTableRows * kGebaeudeRowFields];
  block[0] = Int16(140, 50);
  block[1] = Int16(142, 2);
  block[2] = Int16(144, kHeaderNumber1);
  block[3] = Int32(146, kHeaderAmount1);
  block[4] = Int16(150, kHeaderNumber2);
  block[5] = Int32(152, kHeaderAmount2);
  block[6] = Int16(156, 200);
  return fields;
}

}  // namespace layout

// Building survey, blocks (2, 1..99): ten building rows and the position's values.
struct gebaeudeEinmessung_t : CPositionRecord {
  static constexpr int32_t kType = 2;
  static constexpr size_t kSize = 158;
  static constexpr size_t kRows = layout::kTableRows;
  static constexpr int kMaxBlocks = 99;
  enum RowField : size_t { kAnzahl, kWert, kWort6, kWort8, kText };
  enum Field : size_t {
    kVorhanden = kRows * layout::kGebaeudeRowFields, kWert2, kUE, kBetrag1, kUN, kBetrag2, kWert200
  };
  static constexpr auto kLayout = layout::MakeGebaeudeLayout();
  static_assert(IsValidLayout(kLayout, kSize));
  gebaeudeEinmessung_t() : CPositionRecord(kSize, kLayout) {}

  // The field of row r (0-9).
  static constexpr size_t Row(size_t row, RowField field) { return row * layout::kGebaeudeRowFields + field; }
};

}  // namespace edition2
