/*
 * Tests the number helpers. ParseFixed2 reads a non-negative fixed-point text into hundredths and
 * reports bad input in an error box. MulPercent scales by a percentage in 64-bit arithmetic,
 * rounding half away from zero, and answers the int32 maximum with an error on overflow.
 * ParseAmounts, ToCents and Gcd64 are pure and need no pipe.
 */
#include "base/NumberFunctions.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

using NumberFunctions = qv::test::PipeTest;

TEST_F(NumberFunctions, ParseFixed2ReadsAtMostTwoDecimals) {
  const struct {
    const char* text;
    int32_t hundredths;
  } good[] = {{"12.5", 1250}, {"12.34", 1234}, {"7", 700}, {".5", 50}, {"5.", 500}, {"", 0}, {"007.05", 705}};
  for (const auto& c : good) {
    int32_t hundredths = -1;
    EXPECT_EQ(ParseFixed2(c.text, hundredths), 1) << c.text;
    EXPECT_EQ(hundredths, c.hundredths) << c.text;
  }
  EXPECT_TRUE(box.calls.empty());

  const struct {
    const char* text;
    std::string_view message;
  } bad[] = {
      {"12.345", "Nur zwei Nachkommastellen erlaubt\n(12.345)"},
      {"-1", "Ungültiges Zeichen in Festkommazahl\n(-1)"_cp},
      {"1 ", "Ungültiges Zeichen in Festkommazahl\n(1 )"_cp},
      {"1.2.3", "Dezimalpunkt darf nur einmal in\nFestkommazahl aufauchen (1.2.3)"},
      {"21474836.48", "Festkommazahl zu groß\n(21474836.48)"_cp},
  };
  for (const auto& c : bad) {
    box.calls.clear();
    int32_t hundredths = 77;
    EXPECT_EQ(ParseFixed2(c.text, hundredths), 0) << c.text;
    EXPECT_EQ(hundredths, 77);
    ASSERT_EQ(box.calls.size(), 1u) << c.text;
    EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
    EXPECT_EQ(box.calls[0].text, c.message);
  }
}

TEST_F(NumberFunctions, MulPercentRoundsHalfAwayFromZeroIn64Bits) {
  // -3 * 50 / 100 is -1.5, which rounds away from zero to -2; -149 / 100 is -1.49 and gives -1.
  EXPECT_EQ(MulPercent(-3, 50), -2);
  EXPECT_EQ(MulPercent(3, 50), 2);
  EXPECT_EQ(MulPercent(1130259, 1900), 21474921);  // the product passes 2^31
  EXPECT_EQ(MulPercent(5, 20000), 1000);
  EXPECT_EQ(MulPercent(-149, 1), -1);
  EXPECT_TRUE(box.calls.empty());

  EXPECT_EQ(MulPercent(std::numeric_limits<int32_t>::max(), 200), std::numeric_limits<int32_t>::max());
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text, "Das Ergebnis von 2147483647 * 200 / 100 ist zu groß"_cp);
}

TEST(NumberFunctionsPure, ParseAmounts) {
  std::array<int32_t, 4> values;
  values.fill(-1);
  // A token counts when it starts with a number. "-2.005xyz" reads as -2.005, which becomes -201
  // hundredths, and "3e1" becomes 3000. The unused fourth slot is set to 0.
  EXPECT_EQ(ParseAmounts("  1.5 -2.005xyz 3e1", values), 3);
  EXPECT_EQ(values, (std::array<int32_t, 4>{150, -201, 3000, 0}));
  values.fill(-1);
  EXPECT_EQ(ParseAmounts("1 x 3 4", values), 1);  // everything after the first failure is 0
  EXPECT_EQ(values, (std::array<int32_t, 4>{100, 0, 0, 0}));
}

TEST(NumberFunctionsPure, ToCentsAndGcd64) {
  // ToCents rounds half away from zero, saturates at the int64 maximum and maps NaN to 0; Gcd64
  // answers magnitudes, and a zero operand gives the other's magnitude.
  EXPECT_EQ(ToCents(0.285), 29);
  EXPECT_EQ(ToCents(-0.285), -29);
  EXPECT_EQ(ToCents(12.344), 1234);
  EXPECT_EQ(ToCents(1e30), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ToCents(std::numeric_limits<double>::quiet_NaN()), 0);

  EXPECT_EQ(Gcd64(-12, 18), 6);
  EXPECT_EQ(Gcd64(7, 0), 7);
  EXPECT_EQ(Gcd64(0, -9), 9);
  EXPECT_EQ(Gcd64(int64_t{1} << 40, int64_t{3} << 38), int64_t{1} << 38);
}

}  // namespace
