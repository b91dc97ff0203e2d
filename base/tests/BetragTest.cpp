/*
 * Tests CBetrag, an amount in hundredths with a DM or euro currency. The tests cover conversion at
 * 195583 DM to 100000 euro, parsing, formatting, mixed-currency arithmetic, the amount limit with
 * its message, the default currency and the 12-byte stored form. The PipeTest fixture collects the
 * messages that are shown.
 */
#include "base/Betrag.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>
#include <cstdint>

#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

const CBetrag DM(int64_t hundredths) { return CBetrag(hundredths, CBetrag::kDM); }
const CBetrag Euro(int64_t hundredths) { return CBetrag(hundredths, CBetrag::kEuro); }

TEST(Betrag, ConvertsRoundingHalfAwayFromZero) {
  // 1.00 DM is 100 * 100000 / 195583 = 51.13 euro hundredths, so 51; back, 51 * 195583 / 100000 =
  // 99.75 rounds to 100.
  CBetrag amount = DM(100);
  amount.ToEuro();
  EXPECT_EQ(amount.GetAmount(), 51);
  EXPECT_TRUE(amount.IsEuro());
  amount.ToEuro();  // already euro
  EXPECT_EQ(amount.GetAmount(), 51);
  amount.ToDM();
  EXPECT_EQ(amount.GetAmount(), 100);
  EXPECT_EQ(amount.GetCurrency(), CBetrag::kDM);

  // One DM hundredth is 0.51 euro hundredths, which rounds away from zero to 1 (and -1 to -1).
  for (int64_t dm : {1, -1}) {
    CBetrag small = DM(dm);
    small.ToEuro();
    EXPECT_EQ(small.GetAmount(), dm);
  }

  // 7 / 2 = 3.5 rounds to 4 and -3.5 to -4: halves go away from zero.
  EXPECT_EQ(DivideRounded(7, 2), 4);
  EXPECT_EQ(DivideRounded(-7, 2), -4);
  EXPECT_EQ(DivideRounded(5, 1), 5);  // an exact quotient stays, also for the divisor 1
}

TEST(Betrag, Parse) {
  const struct {
    const char* text;
    bool ok;
    int64_t amount;  // 777 DM when refused
    int32_t currency;
  } cases[] = {
      {"1.234,56 EUR", true, 123456, CBetrag::kEuro},
      {"1,234.56 EUR", true, 123456, CBetrag::kEuro},
      {"12 DM", true, 1200, CBetrag::kDM},
      {"1.234 EUR", true, 123, CBetrag::kEuro},
      {"1,005 EUR", true, 101, CBetrag::kEuro},
      {"-1,005 EUR", true, -101, CBetrag::kEuro},
      {"1,004 EUR", true, 100, CBetrag::kEuro},
      {".50 \x80", true, 50, CBetrag::kEuro},
      {"+7,5\t\x80 rest", true, 750, CBetrag::kEuro},
      {"12.50", false, 777, CBetrag::kDM},
      {"", false, 777, CBetrag::kDM},
      {"EUR", false, 777, CBetrag::kDM},
      {". EUR", false, 777, CBetrag::kDM},
      {"a1 EUR", false, 777, CBetrag::kDM},
      {"12 USD", false, 777, CBetrag::kDM},
  };
  // Each amount starts as 777 DM, so a refused text must leave the amount and currency unchanged.
  // "1.234" gives 1.23 (a single separator is decimal), "1,005" rounds to 1.01, and a text without
  // a currency is refused.
  for (const auto& c : cases) {
    CBetrag amount = DM(777);
    EXPECT_EQ(amount.Parse(c.text), c.ok) << c.text;
    EXPECT_EQ(amount.GetAmount(), c.amount) << c.text;
    EXPECT_EQ(amount.GetCurrency(), c.currency) << c.text;
  }
}

TEST(Betrag, Format) {
  // Format writes a point, two decimals, no grouping, and a sign even below one unit.
  EXPECT_EQ(DM(-150).Format(), "-1.50 DM");
  EXPECT_EQ(Euro(123456).Format(), "1234.56 \x80");
  EXPECT_EQ(DM(5).Format(), "0.05 DM");
  EXPECT_EQ(DM(-5).Format(), "-0.05 DM");
  EXPECT_EQ(Euro(0).Format(), "0.00 \x80");
  // FormatIn(true) converts only for the text: 1.00 DM shows as 0.51.
  EXPECT_EQ(DM(100).FormatIn(true), "0.51 \x80");
  EXPECT_EQ(DM(100).FormatIn(false), "1.00 DM");
}

TEST(Betrag, FormatPattern) {
  const struct {
    CBetrag amount;
    const char* pattern;
    const char* text;
  } cases[] = {
      {Euro(123456789), "%.V,%2N %w", "1.234.567,89 \x80"},
      {Euro(-12345678), "%.V,%2N %w", "-123.456,78 \x80"},
      {Euro(-12300), "%.V,%2N %w", "-123,00 \x80"},
      {Euro(-5), "%.V,%2N %w", "-0,05 \x80"},
      {Euro(123456789), "%.,%2N %w", ""},
      {Euro(123456789), "%2N %w", "89 \x80"},
      {Euro(123456789), "%V%N|%1n|%3N", "1234567|8|890"},
      {DM(100000), "%'v %W %w 100%%", "1'000 DM DM 100%"},
      {Euro(100), "%W", "EUR"},
  };
  // In the patterns, %.V groups the integer part with points, %2N gives two decimals, %3N pads
  // them to 890, %W gives the code and %w the symbol.
  for (const auto& c : cases) EXPECT_EQ(c.amount.FormatPattern(c.pattern), c.text) << c.pattern;
}

TEST(Betrag, Arithmetic) {
  // 1.5 rounds to 2 and -1.5 to -2; products keep the amount's currency.
  EXPECT_EQ((DM(3) * 0.5).GetAmount(), 2);
  EXPECT_EQ((DM(-3) * 0.5).GetAmount(), -2);
  EXPECT_EQ((0.5 * Euro(-3)).GetAmount(), -2);
  EXPECT_EQ((Euro(3) / 2.0).GetAmount(), 2);
  EXPECT_EQ((DM(3) * 0.5).GetCurrency(), CBetrag::kDM);

  // The right operand is converted to the left one's currency: 51 euro hundredths are 100 DM
  // hundredths, so the sum is 200 DM, and 100 - 51 = 49 euro.
  const CBetrag sum = DM(100) + Euro(51);
  EXPECT_EQ(sum.GetAmount(), 200);
  EXPECT_EQ(sum.GetCurrency(), CBetrag::kDM);
  EXPECT_EQ((Euro(100) - DM(100)).GetAmount(), 49);
  EXPECT_TRUE(Euro(51) == DM(100));
  EXPECT_TRUE(Euro(51) <= DM(100));
  EXPECT_TRUE(DM(101) > Euro(51));
  // Ratio converts before dividing: 51 euro hundredths are 100 DM, so 200 / 100 = 2.
  EXPECT_DOUBLE_EQ(DM(200).Ratio(Euro(51)), 2.0);
  EXPECT_DOUBLE_EQ(Euro(51).Ratio(DM(200)), 0.5);
}

class BetragLimit : public qv::test::PipeTest {
 protected:
  // The texts of the messages shown since the last call.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls) texts.emplace_back(packet.text);
    // Clearing the calls makes each check see only the messages since the previous one.
    box.calls.clear();
    return texts;
  }
};

TEST_F(BetragLimit, ParseRefusesAmountsBeyondTheLimitWithTheTooLargeMessage) {
  // The limit is 100 000 000 000.00 either way. One hundredth more is refused, as is a third
  // decimal that rounds past the limit or a number too long for 64 bits.
  for (const char* text : {"1000000000000 EUR", "100000000000,01 EUR", "-100000000000.005 DM",
                           "99999999999999999999 EUR"}) {
    CBetrag amount = DM(777);
    EXPECT_FALSE(amount.Parse(text)) << text;
    EXPECT_EQ(amount.GetAmount(), 777) << text;
    EXPECT_EQ(Shown(), std::vector<std::string>{std::string("Festkommazahl zu groß\n("_cp) + text + ")"}) << text;
  }
  CBetrag largest;
  EXPECT_TRUE(largest.Parse("-100.000.000.000,00 EUR"));
  EXPECT_EQ(largest.GetAmount(), -CBetrag::kMaxHundredths);
  EXPECT_TRUE(Shown().empty());
}

// No conversion or calculation overflows: a result beyond the limit is reported and held
// at the limit (the sanitizer build runs these clean).
TEST_F(BetragLimit, ConversionsAndCalculationsBeyondTheLimitAreReportedAndHeld) {
  constexpr int64_t kMax = CBetrag::kMaxHundredths;
  // INT64_MAX is held at the limit before conversion, so the result is kMax converted, not an
  // overflow.
  CBetrag huge = DM(INT64_MAX);
  huge.ToEuro();
  EXPECT_EQ(huge.GetAmount(), DivideRounded(kMax * 100000, 195583));
  CBetrag negative = Euro(INT64_MIN);
  negative.ToDM();
  EXPECT_EQ(negative.GetAmount(), DivideRounded(-kMax * 195583, 100000));
  EXPECT_EQ(Shown().size(), 2u);

  const struct {
    CBetrag result;
    int64_t expected;
  } cases[] = {
      {Euro(kMax) + Euro(1), kMax},
      {Euro(INT64_MAX) + Euro(INT64_MAX), kMax},
      {Euro(-kMax) - Euro(1), -kMax},
      {Euro(INT64_MIN) - Euro(INT64_MAX), -kMax},
      {Euro(kMax) * 1e300, kMax},
      {Euro(-2) * 1e300, -kMax},
      {Euro(5) / 0.0, kMax},
      {Euro(5) * std::nan(""), 0},
  };
  // Sums and differences beyond the limit are held at plus or minus kMax, division by 0.0 gives
  // the upper limit and a NaN factor gives 0; each case reports one message.
  for (const auto& c : cases) EXPECT_EQ(c.result.GetAmount(), c.expected);
  EXPECT_EQ(Shown().size(), std::size(cases));

  // A result that reaches the limit exactly is not reported: kMax is even, so kMax / 2 * 2 is
  // kMax.
  EXPECT_EQ((Euro(kMax) - Euro(1)).GetAmount(), kMax - 1);
  EXPECT_EQ((Euro(kMax / 2) * 2.0).GetAmount(), kMax);
  EXPECT_TRUE(Shown().empty());
}

TEST(Betrag, TakesTheCurrentCurrency) {
  // The first entry of g_currentCurrency is the currency of new amounts; the test sets it back to
  // euro for the tests after it.
  EXPECT_EQ(g_currentCurrency[0], CBetrag::kEuro);
  EXPECT_TRUE(CBetrag().IsEuro());
  g_currentCurrency[0] = CBetrag::kDM;
  EXPECT_EQ(CBetrag(5).GetCurrency(), CBetrag::kDM);
  g_currentCurrency[0] = CBetrag::kEuro;
}

TEST(Betrag, StoredAsTwelveLittleEndianBytes) {
  std::array<uint8_t, CBetrag::kStoredSize> bytes{};
  // 123456 is 0x01E240, stored in 8 little-endian bytes, followed by 4 bytes of currency (1 for
  // euro, 0 for DM).
  Euro(123456).Store(bytes);
  EXPECT_EQ(bytes, (std::array<uint8_t, 12>{0x40, 0xE2, 0x01, 0, 0, 0, 0, 0, 0x01, 0, 0, 0}));

  DM(-2).Store(bytes);
  // -2 in two's complement fills the first eight bytes with FE FF ... FF.
  EXPECT_EQ(bytes, (std::array<uint8_t, 12>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  const CBetrag loaded = CBetrag::Load(bytes);
  EXPECT_EQ(loaded.GetAmount(), -2);
  EXPECT_EQ(loaded.GetCurrency(), CBetrag::kDM);
}

}  // namespace
