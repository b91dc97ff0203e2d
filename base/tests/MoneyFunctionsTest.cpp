/*
 * Tests FormatMoney, which renders hundredths with a decimal separator, an optional thousands
 * separator, a minimum width and the euro sign. Also tests StagedAmount, which picks a value from
 * a "threshold:value" step list and reports syntax errors in an error box.
 */
#include "base/MoneyFunctions.h"

#include <gtest/gtest.h>

#include "base/Betrag.h"
#include "base/tests/PipeTestSupport.h"

namespace {

TEST(MoneyFunctions, FormatMoney) {
  EXPECT_EQ(FormatMoney(123456789, CBetrag::kEuro, 0, ',', '.'), "1.234.567,89 \x80");
  EXPECT_EQ(FormatMoney(123456789, CBetrag::kEuro, 16, ',', '.'), "  1.234.567,89 \x80");  // width kept
  // A thousands separator of 0 means none, and width 8 pads the seven characters of "-1.50 €" with
  // one space.
  EXPECT_EQ(FormatMoney(-150, CBetrag::kEuro, 8, '.', 0), " -1.50 \x80");
  EXPECT_EQ(FormatMoney(-123456, CBetrag::kEuro, 0, ',', '.'), "-1.234,56 \x80");
  EXPECT_EQ(FormatMoney(195583, CBetrag::kDM, 0, ',', 0), "1000,00 \x80");  // converted to euro
}

using StagedAmountTest = qv::test::PipeTest;

TEST_F(StagedAmountTest, TakesTheValueOfTheLastStepReached) {
  const struct {
    int32_t amount;
    int32_t value;
  } cases[] = {{5000, 1000}, {20000, 1000}, {50000, 2500}, {50001, 5000}, {-1, 0}};
  for (const auto& c : cases) {
    int32_t value = -7;
    EXPECT_EQ(StagedAmount("0:10 100:*0.05 >500:50", c.amount, value), 0) << c.amount;
    EXPECT_EQ(value, c.value) << c.amount;
  }
  int32_t value = -7;
  EXPECT_EQ(StagedAmount(" 0:  \t100:2.5 ", 100, value), 0);  // an empty value is 0
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(StagedAmountTest, ErrorsAnswerMinusOne) {
  int32_t value = -7;
  EXPECT_EQ(StagedAmount("0 10", 5000, value), -1);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text, "Doppelpunkt fehlt in Konfigurationszeile\n(0 10)");

  box.calls.clear();
  EXPECT_EQ(StagedAmount("0:1x", 5000, value), -1);
  EXPECT_EQ(StagedAmount("a:1", 5000, value), -1);
  EXPECT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(value, -7);
}

}  // namespace
