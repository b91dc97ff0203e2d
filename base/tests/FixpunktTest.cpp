/*
 * Tests CFixpunkt, a signed 32-bit count of hundredths. SetFromText rounds the decimal text half
 * away from zero, reads a comma as the point, takes empty text as 0 and answers the stored value.
 * Text without a number or outside the 32-bit range throws StringConvError and leaves the old
 * value in place.
 */
#include "base/Fixpunkt.h"

#include <gtest/gtest.h>

namespace {

TEST(Fixpunkt, ReadsExactHundredths) {
  const struct {
    const char* text;
    int32_t hundredths;
  } cases[] = {
      {"0.29", 29},          {"", 0},          {"12.345", 1235},         {"-12.345", -1235},
      {"0.285", 29},         {"1.005", 101},   {"-0.005", -1},           {" \t7", 700},
      {"1,50", 150},         {"12,50", 1250}, {"1,500.5", 100},     {"2.5e1", 2500},
      {"21474836.47", 2147483647},             {"-21474836.48", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    CFixpunkt value(-1);
    EXPECT_EQ(value.SetFromText(c.text), c.hundredths) << c.text;
    EXPECT_EQ(value.GetValue(), c.hundredths) << c.text;
  }
}

TEST(Fixpunkt, TextWithoutANumberOrTooLargeThrows) {
  for (const char* text : {"abc", " ", "inf", "21474836.48", "-21474836.49", "1e10"}) {
    CFixpunkt value(5);
    EXPECT_THROW(value.SetFromText(text), CFixpunkt::StringConvError) << text;
    EXPECT_EQ(value.GetValue(), 5) << text;
  }
  EXPECT_THROW(CFixpunkt().SetFromText("x"), CConvExcep);
}

}  // namespace
