#pragma once
// The records of a time-billing position: block type 9 holds up to 20 group rows and the
// account, block type 109 (same serial) the position code and five text lines. Bytes
// 400-439 of the time block belong to the engine; the dialogs keep them as loaded.

#include <array>
#include <cstddef>
#include <cstdint>

#include "calc/PositionRecord.h"

namespace zeit_layout {

inline constexpr size_t kRows = 20;
inline constexpr size_t kRowSize = 20;
inline constexpr size_t kFieldsPerRow = 4;

constexpr std::array<RecordField, kRows * kFieldsPerRow + 1> MakeLayout() {
  std::array<RecordField, kRows * kFieldsPerRow + 1> layout{};
  for (size_t row = 0; row < kRows; ++row) {
    const auto at = static_cast<uint16_t>(row * kRowSize);
    layout[row * kFieldsPerRow + 0] = {at, 10, FieldCoding::kText, 141};
    layout[row * kFieldsPerRow + 1] = {static_cast<uint16_t>(at + 10), 2, FieldCoding::kUnsigned, 0};
    layout[row * kFieldsPerRow + 2] = {static_cast<uint16_t>(at + 12), 4, FieldCoding::kSigned, 143};
    layout[row * kFieldsPerRow + 3] = {static_cast<uint16_t>(at + 16), 4, FieldCoding::kSigned, 144};
  }
  layout[kRows * kFieldsPerRow] = {440, 2, FieldCoding::kSigned, 30};
  return layout;
}

}  // namespace zeit_layout

struct zeitAbrechnung_t : CPositionRecord {
  static constexpr size_t kSize = 442;
  static constexpr size_t kRows = zeit_layout::kRows;
  // Bits of a row's mask; a mask of 0 ends the rows in use.
  static constexpr uint16_t kMaskAussen = 0x02;
  static constexpr uint16_t kMaskPlatzhalter = 0x08;
  static constexpr uint16_t kMaskSatzFest = 0x20;
  static constexpr size_t kKonto = kRows * zeit_layout::kFieldsPerRow;
  static constexpr auto kLayout = zeit_layout::MakeLayout();
  static_assert(IsValidLayout(kLayout, kSize));

  zeitAbrechnung_t() : CPositionRecord(kSize, kLayout) {}

  static constexpr size_t Code(size_t row) { return row * zeit_layout::kFieldsPerRow; }
  static constexpr size_t Mask(size_t row) { return Code(row) + 1; }
  static constexpr size_t Stunden(size_t row) { return Code(row) + 2; }
  static constexpr size_t Satz(size_t row) { return Code(row) + 3; }

  // The rows in use: up to the first row whose mask is 0.
  size_t RowsInUse() const {
    size_t rows = 0;
    while (rows < kRows && GetNumber(Mask(rows)) != 0) ++rows;
    return rows;
  }
};

struct zeitText_t : CPositionRecord {
  static constexpr size_t kSize = 480;
  static constexpr size_t kLineWidth = 80;
  static constexpr size_t kCode = 0;
  static constexpr size_t kLines = 5;
  static constexpr RecordField kLayout[] = {
      {0, 80, FieldCoding::kText, 1},    {80, 80, FieldCoding::kText, 2},  {160, 80, FieldCoding::kText, 2},
      {240, 80, FieldCoding::kText, 2},  {320, 80, FieldCoding::kText, 2}, {400, 80, FieldCoding::kText, 2},
  };
  static_assert(IsValidLayout(kLayout, kSize));

  zeitText_t() : CPositionRecord(kSize, kLayout) {}

  static constexpr size_t Line(size_t k) { return 1 + k; }
};
