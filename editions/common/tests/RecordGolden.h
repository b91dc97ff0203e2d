#pragma once
// Golden round trip of a position record: a distinct sentinel in every field over a record
// full of a background byte must give exactly the bytes the stored format places, and read
// back from those bytes, so a swapped offset, a wrong width or a wrong control shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/PositionRecord.h"

namespace qv::test::golden {

// A field as the stored format places it.
struct Placed {
  size_t field;
  uint16_t offset;
  uint16_t width;
  int32_t control;
  FieldCoding coding = FieldCoding::kSigned;
};

using Placements = std::vector<Placed>;

// The fields of `rows` table rows of `rowSize` bytes, `perRow` fields each, from the places
// of row 0.
inline std::vector<Placed> Rows(size_t rows, uint16_t rowSize, const std::vector<Placed>& first) {
  std::vector<Placed> placed;
  for (size_t row = 0; row < rows; ++row)
    for (const Placed& field : first)
      placed.push_back({row * first.size() + field.field, static_cast<uint16_t>(field.offset + row * rowSize),
                        field.width, field.control, field.coding});
  return placed;
}

inline std::vector<Placed> operator+(std::vector<Placed> left, const std::vector<Placed>& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

inline constexpr uint8_t kBackground = 0xEE;

// Bytes that differ from offset to offset and set the sign bit of the top byte.
inline int64_t Sentinel(const Placed& placed) {
  int64_t value = 0;
  for (int k = placed.width - 1; k >= 0; --k) value = value * 256 + ((0x81 + placed.offset + k) & 0xFF);
  const int64_t range = int64_t{1} << (8 * placed.width);
  return value >= range / 2 ? value - range : value;
}

// A text filling its whole field, so no terminator follows it.
inline std::string TextSentinel(const Placed& placed) {
  std::string text;
  for (uint16_t k = 0; k < placed.width; ++k) text += static_cast<char>(0x81 + placed.offset + k);
  return text;
}

inline void ExpectGoldenImage(const std::string& name, CPositionRecord record, size_t size,
                              const std::vector<Placed>& table) {
  SCOPED_TRACE(name);
  ASSERT_EQ(record.GetSize(), size);
  ASSERT_EQ(record.GetLayout().size(), table.size());
  std::vector<uint8_t> golden(size, kBackground);
  std::fill(record.Bytes().begin(), record.Bytes().end(), kBackground);
  for (const Placed& placed : table) {
    const RecordField& field = record.GetLayout()[placed.field];
    EXPECT_EQ(field.control, placed.control) << "field " << placed.field;
    EXPECT_EQ(field.coding, placed.coding) << "field " << placed.field;
    for (uint16_t k = 0; k < placed.width; ++k) golden[placed.offset + k] = static_cast<uint8_t>(0x81 + placed.offset + k);
    if (placed.coding == FieldCoding::kText)
      ASSERT_TRUE(record.SetText(placed.field, TextSentinel(placed))) << "field " << placed.field;
    else
      ASSERT_TRUE(record.SetNumber(placed.field, Sentinel(placed))) << "field " << placed.field;
  }
  EXPECT_EQ(std::vector<uint8_t>(record.Bytes().begin(), record.Bytes().end()), golden);

  record.Clear();
  std::copy(golden.begin(), golden.end(), record.Bytes().begin());
  for (const Placed& placed : table) {
    if (placed.coding == FieldCoding::kText)
      EXPECT_EQ(static_cast<std::string_view>(record.GetText(placed.field)), TextSentinel(placed)) << "field " << placed.field;
    else
      EXPECT_EQ(record.GetNumber(placed.field), Sentinel(placed)) << "field " << placed.field;
  }
}

}  // namespace qv::test::golden
