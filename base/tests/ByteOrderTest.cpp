/*
 * Stores and loads 16-, 32- and 64-bit integers at any byte offset in a buffer, little-endian by
 * default and big-endian through the Big variants.
 */
#include "base/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteOrder, ValuesRoundTripInTheirByteOrderAtAnyOffset) {
  std::array<uint8_t, 11> bytes{};
  qv::StoreI16(bytes, 1, -2);
  qv::StoreI32(bytes, 3, -559038737);  // 0xDEADBEEF
  // Low byte first: -2 fills offsets 1 and 2 with FE FF, and 0xDEADBEEF fills offsets 3 to 6 with
  // EF BE AD DE.
  EXPECT_EQ((std::array<uint8_t, 11>{0, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 0, 0, 0, 0}), bytes);
  EXPECT_EQ(-2, qv::LoadI16(bytes, 1));
  EXPECT_EQ(0xFFFEu, qv::LoadU16(bytes, 1));
  EXPECT_EQ(-559038737, qv::LoadI32(bytes, 3));

  qv::StoreI64(bytes, 3, -1234567890123LL);
  EXPECT_EQ(-1234567890123LL, qv::LoadI64(bytes, 3));
  EXPECT_EQ(0x35u, bytes[3]);  // low byte first

  // The big-endian store overwrites offsets 0 to 3 with the most significant byte first.
  qv::StoreBigU32(bytes, 0, 0x01020304u);
  EXPECT_EQ(1, bytes[0]);
  EXPECT_EQ(4, bytes[3]);
  EXPECT_EQ(0x01020304u, qv::LoadBigU32(bytes, 0));
}
