/*
 * Checks that ScaleDecimal rounds the shortest decimal text of a double to a fixed number of
 * places and returns it as a 64-bit count of those places. It also checks that the result tests
 * false for values that are too large or not finite, and that ToDecimalDigits drops the sign of a
 * value that rounds to zero.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/kit/DecimalScale.h"

namespace {

using qv::DecimalRounding;

// 1.005 times 100 in binary is a little under 100.5, yet "1.005" rounded half away from zero at
// two places gives 101. Likewise 9.995 carries into the whole part to give 1000, and -0.0015 cut
// toward zero at three places keeps its sign as -1.
TEST(DecimalScaleTest, ScalesTheShortestDecimalTextNotTheBinaryProduct) {
  struct Case {
    double value;
    int decimals;
    DecimalRounding rounding;
    int64_t expected;
  };
  const Case cases[] = {
      {0.285, 2, DecimalRounding::HalfAwayFromZero, 29},
      {1.005, 2, DecimalRounding::HalfAwayFromZero, 101},
      {12.345, 2, DecimalRounding::HalfAwayFromZero, 1235},
      {-12.345, 2, DecimalRounding::HalfAwayFromZero, -1235},
      {-0.004, 2, DecimalRounding::HalfAwayFromZero, 0},
      {1.005, 3, DecimalRounding::TowardZero, 1005},
      {2.5, 3, DecimalRounding::TowardZero, 2500},
      {-0.0015, 3, DecimalRounding::TowardZero, -1},
      {1.2349, 3, DecimalRounding::TowardZero, 1234},
      {9.995, 2, DecimalRounding::HalfAwayFromZero, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(qv::ScaleDecimal(c.value, c.decimals, c.rounding), c.expected);
  }
}

TEST(DecimalScaleTest, NoResultForValuesBeyondSixtyFourBitsOrNotFinite) {
  // 1e30 times 100 is far beyond the largest int64 of about 9.2e18.
  EXPECT_FALSE(qv::ScaleDecimal(1e30, 2, DecimalRounding::HalfAwayFromZero));
  EXPECT_FALSE(qv::ScaleDecimal(std::numeric_limits<double>::infinity(), 2, DecimalRounding::HalfAwayFromZero));
  EXPECT_FALSE(qv::ScaleDecimal(std::numeric_limits<double>::quiet_NaN(), 3, DecimalRounding::TowardZero));
}

TEST(DecimalScaleTest, DigitsOfAValueThatRoundsToZeroAreNotNegative) {
  // -0.001 at two places rounds to zero, so the digits are "0" and "00", one fraction digit per
  // place, with no sign.
  const qv::DecimalDigits digits = qv::ToDecimalDigits(-0.001, 2, DecimalRounding::HalfAwayFromZero);
  EXPECT_FALSE(digits.negative);
  EXPECT_EQ(digits.whole, "0");
  EXPECT_EQ(digits.fraction, "00");
}

}  // namespace
