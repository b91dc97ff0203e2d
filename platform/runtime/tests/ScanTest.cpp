/*
 * Checks the three scanners case by case, each with a chosen set of options, against the expected
 * success, value, end and overflow flag. A sentinel value shows when a failed scan left the value
 * alone. Random texts compare ScanNumber with std::from_chars to show it gives the nearest double,
 * and ScanFixed is checked for exact decimal rounding and for its limits at the edges of int64_t.
 */
#include "platform/runtime/Scan.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qv::ScanOptions kDecimal{};
constexpr qv::ScanOptions kHex{.hex = true};
constexpr qv::ScanOptions kBlanks{.skipBlanks = true};
constexpr qv::ScanOptions kExponent{.exponent = true};
constexpr qv::ScanOptions kComma{.decimalComma = true};
constexpr qv::ScanOptions kAll{.hex = true, .skipBlanks = true, .exponent = true, .decimalComma = true};

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// No expected value in these cases is 777, so finding it after a scan shows the value was never
// written.
constexpr int64_t kUntouched = 777;

template <class T>
struct Case {
  std::string_view text;
  qv::ScanOptions options;
  bool ok;
  T value;  // kUntouched when the scan fails
  size_t end;
  bool overflow = false;
};

// Scan is any callable taking text, value and options, so a lambda can fix the decimals of
// ScanFixed.
template <class T, class Scan>
void Check(const Case<T>& c, Scan scan) {
  T value = kUntouched;
  const qv::ScanResult result = scan(c.text, value, c.options);
  EXPECT_EQ(result.ok, c.ok) << c.text;
  EXPECT_EQ(value, c.value) << c.text;
  EXPECT_EQ(result.end, c.end) << c.text;
  EXPECT_EQ(result.overflow, c.overflow) << c.text;
}

TEST(Scan, Integers) {
  // Notable cases: "0xg" in hex reads only the 0, as no hex digit follows the prefix; with kAll,
  // "1e5" is hex 1e5; a newline is not a blank; an overflowing text still reads to its end (21)
  // with the value held at kMin; "-8000000000000000" in hex is exactly kMin, so it sets no
  // overflow.
  const Case<int64_t> cases[] = {
      {"12abc", kDecimal, true, 12, 2},
      {"0x10", kDecimal, true, 0, 1},
      {"0x10", kHex, true, 16, 4},
      {"0X1f", kHex, true, 31, 4},
      {"10", kHex, true, 16, 2},
      {"0xg", kHex, true, 0, 1},
      {"-0x10", kHex, true, -16, 5},
      {"ffffffff", kHex, true, 4294967295, 8},
      {"12.5", kDecimal, true, 12, 2},
      {"1e5", kAll, true, 0x1e5, 3},
      {"1e5", kBlanks, true, 1, 1},
      {"+5", kDecimal, true, 5, 2},
      {" \t-7", kBlanks, true, -7, 4},
      {"  7", kDecimal, false, kUntouched, 0},
      {"\n7", kBlanks, false, kUntouched, 0},
      {"-", kDecimal, false, kUntouched, 0},
      {"", kDecimal, false, kUntouched, 0},
      {"9223372036854775807", kDecimal, true, kMax, 19},
      {"-9223372036854775808", kDecimal, true, kMin, 20},
      {"9223372036854775808", kDecimal, true, kMax, 19, true},
      {"-99999999999999999999x", kDecimal, true, kMin, 21, true},
      {"-8000000000000000", kHex, true, kMin, 17},
  };
  for (const auto& c : cases) Check(c, qv::ScanInteger);
}

TEST(Scan, InfinityAndNanAreNotNumbers) {
  // Every option set is tried, hex included, for all three scanners; none of these words may count
  // as a number.
  for (std::string_view text : {"inf", "nan", "-inf", "+nan", "INF", "NaN", "infinity"}) {
    for (qv::ScanOptions options : {kDecimal, kHex, kBlanks, kExponent, kComma, kAll}) {
      Check(Case<int64_t>{text, options, false, kUntouched, 0}, qv::ScanInteger);
      Check(Case<double>{text, options, false, kUntouched, 0}, qv::ScanNumber);
      Check(Case<int64_t>{text, options, false, kUntouched, 0},
            [](std::string_view t, int64_t& v, qv::ScanOptions o) { return qv::ScanFixed(t, v, 2, o); });
    }
  }
}

TEST(Scan, Numbers) {
  const double max = std::numeric_limits<double>::max();
  // "1.2.3" stops at the second point, "-.e5" has no digit and fails, and "1,500.5" holds a "." so
  // the comma is no decimal point and the scan stops after 1; "1e-999" gives 0 with no overflow,
  // and an exponent of eleven digits still reads to the end.
  const Case<double> cases[] = {
      {"12abc", kDecimal, true, 12, 2},
      {"0.1", kDecimal, true, 0.1, 3},
      {"-.5", kDecimal, true, -0.5, 3},
      {"5.", kDecimal, true, 5, 2},
      {"1.2.3", kDecimal, true, 1.2, 3},
      {".", kDecimal, false, kUntouched, 0},
      {"-.e5", kExponent, false, kUntouched, 0},
      {"1e5", kDecimal, true, 1, 1},
      {"1e5", kExponent, true, 1e5, 3},
      {"1E-2x", kExponent, true, 0.01, 4},
      {"1e", kExponent, true, 1, 1},
      {"1e+", kExponent, true, 1, 1},
      {"0x1p3", kAll, true, 0, 1},
      {"1,5", kDecimal, true, 1, 1},
      {"1,5", kComma, true, 1.5, 3},
      {"1,500.5", kComma, true, 1, 1},
      {"  3", kBlanks, true, 3, 3},
      {"1e999", kExponent, true, max, 5, true},
      {"-1e999", kExponent, true, -max, 6, true},
      {"1e-999", kExponent, true, 0, 6},
      {"0.00001e-99999999999", kExponent, true, 0, 20},
  };
  for (const auto& c : cases) Check(c, qv::ScanNumber);
}

// Short numbers take a quicker way than long ones; both must give the nearest double, as
// the standard library's reading does, at the edges of the quick way too.
TEST(Scan, NumbersAreTheNearestDouble) {
  // A fixed seed makes every run scan the same texts.
  std::mt19937_64 random(37);
  std::vector<std::string> texts = {"0.1", "0.3", "-2.675", "123456789012345", "1234567890123456",
                                    ".999999999999999", "9007199254740993", "8.9884656743115795e307", "4.9e-324",
                                    "999999999999999e22", "1e-23", "0.000000000000000000001"};
  for (int i = 0; i < 4000; ++i) {
    // Up to 17 digits, since each value is below 10^17, which spans both the shorter and the
    // longer numbers of the header comment.
    const std::string digits = std::to_string(random() % 100000000000000000ULL);
    // The point may land before the first digit or after the last, giving texts like ".123" and
    // "123.".
    const size_t point = random() % (digits.size() + 1);
    std::string text = digits.substr(0, point) + "." + digits.substr(point);
    // Every second text gets an exponent from -30 to 30.
    if (i % 2 == 1) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double expected = 0;
    // std::from_chars gives the correctly rounded double that serves as the expected value.
    std::from_chars(text.data(), text.data() + text.size(), expected);
    double value = 0;
    ASSERT_TRUE(qv::ScanNumber(text, value, kExponent).ok) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(Scan, FixedIsExactAndRoundsHalfAwayFromZero) {
  auto hundredths = [](std::string_view text, int64_t& value, qv::ScanOptions options) {
    return qv::ScanFixed(text, value, 2, options);
  };
  // "1.005" gives 101 because the digits are used exactly, with no double in between; "-0.004"
  // rounds to 0; "12 EUR" stops at the blank; without kExponent, "1.5e2" stops at e and gives 150;
  // 92233720368547758.07 times 100 is exactly kMax, one hundredth more overflows, while the
  // negative text of .08 is exactly kMin.
  const Case<int64_t> cases[] = {
      {"0.285", kDecimal, true, 29, 5},
      {"1.005", kDecimal, true, 101, 5},
      {"-12.345", kDecimal, true, -1235, 7},
      {"12.345", kDecimal, true, 1235, 6},
      {"0.29", kDecimal, true, 29, 4},
      {"0.2849", kDecimal, true, 28, 6},
      {"-0.004", kDecimal, true, 0, 6},
      {"-0.005", kDecimal, true, -1, 6},
      {"12 EUR", kDecimal, true, 1200, 2},
      {"1,50", kComma, true, 150, 4},
      {"1.5e2", kExponent, true, 15000, 5},
      {"12.5e-1", kExponent, true, 125, 7},
      {"1.5e2", kDecimal, true, 150, 3},
      {"92233720368547758.07", kDecimal, true, kMax, 20},
      {"92233720368547758.08", kDecimal, true, kMax, 20, true},
      {"92233720368547758.075", kDecimal, true, kMax, 21, true},
      {"-92233720368547758.08", kDecimal, true, kMin, 21},
      {"1e99999999", kExponent, true, kMax, 10, true},
      {"0e99999999", kExponent, true, 0, 10},
      {"abc", kDecimal, false, kUntouched, 0},
  };
  for (const auto& c : cases) Check(c, hundredths);

  int64_t value = 0;
  // With 0 decimals, 2.5 rounds half away from zero to 3.
  EXPECT_TRUE(qv::ScanFixed("2.5", value, 0).ok);
  EXPECT_EQ(value, 3);
}

}  // namespace
