/*
 * Checks the currency format's text both ways. FormatValue follows the positive and negative
 * format codes and groups digits in threes. Parse reads its own text, with or without the symbol
 * and the group separators, and refuses anything else. The default format shows a comma as decimal
 * separator, dots between groups and two fraction digits.
 */
#include <gtest/gtest.h>

#include "platform/kit/CurrencyFormat.h"
#include "platform/runtime/Literal.h"

namespace {

TEST(CurrencyFormatTest, FormatsByTheCodesWithGroupsOfThree) {
  SECCurrencyFormat plain;
  EXPECT_EQ(plain.FormatValue(1234567.5), "1.234.567,50");
  // The rounded value keeps its minus sign.
  EXPECT_EQ(plain.FormatValue(-0.285), "-0,29");
  EXPECT_EQ(plain.FormatValue(0), "0,00");

  SECCurrencyFormat euro;
  euro.SetMonetarySymbol("\x80");
  euro.SetPositiveFormat(3);
  euro.SetNegativeFormat(8);
  EXPECT_EQ(euro.FormatValue(12.5), "12,50 \x80");
  EXPECT_EQ(euro.FormatValue(-1000), "-1.000,00 \x80");

  SECCurrencyFormat whole;
  whole.SetFractionalDigits(0);
  whole.SetDecimalSeparator('@');
  // With no fraction digits 1234.5 rounds up to 1.235, and the decimal separator never appears.
  EXPECT_EQ(whole.FormatValue(1234.5), "1.235");
}

TEST(CurrencyFormatTest, ReadsItsOwnTextWithSymbolAndThousandsSeparatorsOptional) {
  SECCurrencyFormat euro;
  euro.SetMonetarySymbol("\x80");
  EXPECT_EQ(euro.Parse("1.234,50 \x80"), 1234.5);
  EXPECT_EQ(euro.Parse("1234,5"), 1234.5);
  EXPECT_EQ(euro.Parse(" -7 "), -7);
  EXPECT_EQ(euro.Parse("99999999999"), 99999999999.0);
  for (const char* bad : {"", "abc", "1,2,3", "1-2", "12 DM", "1,5.0"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(euro.Parse(bad));
  }
}

TEST(CurrencyFormatTest, EveryShownTextReadsBackAndNoSeparatorServesBothRoles) {
  struct Case {
    char decimal;
    char thousands;
    const char* shown;
  };
  // When both separators are the same character the groups are left out of the shown text, so it
  // still reads back to the same value.
  for (const Case& c : {Case{'.', '.', "1234567.50"}, Case{'.', ',', "1,234,567.50"}, Case{',', '.', "1.234.567,50"},
                        Case{',', ',', "1234567,50"}}) {
    SCOPED_TRACE(c.shown);
    SECCurrencyFormat format;
    format.SetDecimalSeparator(c.decimal);
    format.SetThousandSeparator(c.thousands);
    EXPECT_EQ(format.FormatValue(1234567.5), c.shown);
    EXPECT_EQ(format.Parse(c.shown), 1234567.5);
  }
}

}  // namespace
