/*
 * Checks two text conversions of database values. NumberText writes a double in fixed point,
 * rounded to fifteen significant digits. DateTextFromIso turns only exact ISO date or date-time
 * shapes into day.month.year text, and IsoText goes the other way.
 */
#include "platform/db/DbValueText.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// As a double, 0.1 + 0.2 is 0.30000000000000004, and at fifteen significant digits it reads "0.3".
// 123456789.123456789 keeps six decimals after its nine integer digits, and -0.0 loses its sign.
TEST(DbValueText, NumbersInFixedPointWithFifteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1234.5, "1234.5"},
      {12.0, "12"},
      {0.1 + 0.2, "0.3"},
      {-42.25, "-42.25"},
      {-0.0, "0"},
      {0.001, "0.001"},
      {-0.000001, "-0.000001"},
      {1e20, "100000000000000000000"},
      {123456789.123456789, "123456789.123457"},
      {9999999999999.99, "9999999999999.99"},  // amounts to ten trillion keep their cents
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
}

// Fractional seconds are cut, not rounded: "14:30:05.250" gives "14:30:05". A midnight time is
// left out.
TEST(DbValueText, OnlyExactIsoShapesAreDates) {
  const struct {
    const char* iso;
    const char* text;  // null: not a date
  } cases[] = {
      {"2008-09-17", "17.09.2008"},
      {"2008-09-17 14:30:00", "17.09.2008 14:30:00"},
      {"2008-09-17T14:30:05.250", "17.09.2008 14:30:05"},
      {"2008-09-17 00:00:00", "17.09.2008"},
      {"17.09.2008", nullptr},
      {"2008-9-17", nullptr},
      {"2008-13-01", nullptr},
      {"2008-09-17 14:30", nullptr},
      {"2008-09-17 24:00:00", nullptr},
      {"2008-09-17x14:30:00", nullptr},
      {"2008-09-17 14:30:00.", nullptr},
      {"2008-09-17 14:30:00 Uhr", nullptr},
      {"20080917", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto text = DateTextFromIso(c.iso);
    if (c.text)
      EXPECT_EQ(text, c.text) << c.iso;
    else
      EXPECT_FALSE(text) << c.iso;
  }
  EXPECT_EQ(IsoText({2008, 9, 17}), "2008-09-17");
  EXPECT_EQ(IsoText({2008, 9, 17, 0, 0, 1}), "2008-09-17 00:00:01");
}

}  // namespace
}  // namespace qv
