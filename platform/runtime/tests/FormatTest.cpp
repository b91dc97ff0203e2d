/*
 * Checks Format against printf with Windows widths: l is 32 bits while ll and I64 are 64, and the
 * conversion, not the argument type, decides width and sign. It covers flags, width and precision
 * from the format or from arguments, characters, texts, pointers and floating point. TryFormat is
 * checked to give nothing when a format known only at run time does not fit its arguments.
 */
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// Shorthands for each type's limits, so each expected text sits beside the value it prints.
template <class T>
constexpr T Min() { return std::numeric_limits<T>::min(); }
template <class T>
constexpr T Max() { return std::numeric_limits<T>::max(); }

TEST(Format, ConversionsHaveWindowsWidths) {
  EXPECT_EQ(qv::Format("%ld|%I64d|%hd", Min<int32_t>(), Min<int64_t>(), Min<int16_t>()),
            "-2147483648|-9223372036854775808|-32768");
  EXPECT_EQ(qv::Format("%ld|%lld|%hd", Max<int32_t>(), Max<int64_t>(), Max<int16_t>()),
            "2147483647|9223372036854775807|32767");
  // The conversion, not the argument, decides width and signedness.
  EXPECT_EQ(qv::Format("%hd|%hu|%hx", 65535, -1, 0x12345), "-1|65535|2345");
  // 2^32 + 5 under %ld keeps only the low 32 bits and prints 5; -1 under %lu is 2^32 - 1.
  EXPECT_EQ(qv::Format("%ld|%lu|%lx|%lX", (int64_t{1} << 32) + 5, -1, -1L, 0xABCDEFu),
            "5|4294967295|ffffffff|ABCDEF");
  EXPECT_EQ(qv::Format("%I64u|%I64x|%llu", -1, int64_t{-2}, uint64_t{1} << 63),
            "18446744073709551615|fffffffffffffffe|9223372036854775808");
  // true under %i prints 1, and 'a' under %X prints its code 0x61 as 61.
  EXPECT_EQ(qv::Format("%d|%u|%o|%i|%X", -1, -1, 8u, true, 'a'), "-1|4294967295|10|1|61");
  enum Colour { Red = 3 };
  enum class Size : uint8_t { Big = 200 };
  // Both kinds of enum and a signed char pass as integers; the enum class with a uint8_t base
  // prints 200.
  EXPECT_EQ(qv::Format("%d|%d|%d", Red, Size::Big, static_cast<signed char>(-3)), "3|200|-3");
}

TEST(Format, IntegerFlagsWidthAndPrecision) {
  // The zero padding goes after the sign, so -42 at width 5 is -0042; with both + and space, +
  // wins.
  EXPECT_EQ(qv::Format("[%5d][%-5d][%05d][%+d][% d][%+ d]", 42, 42, -42, 42, 42, 42),
            "[   42][42   ][-0042][+42][ 42][+42]");
  // A precision sets the minimum digit count and turns off the 0 flag, so %08.3d pads with blanks;
  // %.0d of 0 prints no digit at all, and + has no effect on %u.
  EXPECT_EQ(qv::Format("[%.3d][%8.3d][%08.3d][%.0d][%+u]", 7, -7, 7, 0, 7u),
            "[007][    -007][     007][][7]");
  // # adds no prefix to a zero, and the width 6 of %#06x counts the 0x, leaving four digits.
  EXPECT_EQ(qv::Format("[%#x][%#X][%#o][%#o][%#x][%#06x]", 255, 255, 8, 0, 0, 255),
            "[0xff][0XFF][010][0][0][0x00ff]");
  // A negative width from * means left-justified, and a negative precision from * counts as none
  // given.
  EXPECT_EQ(qv::Format("[%*d][%-*d][%*d][%.*d][%.*d]", 4, 1, 4, 1, -4, 1, 3, 1, -1, 1),
            "[   1][1   ][1   ][001][1]");
  EXPECT_EQ(qv::Format("%08lx|%04hx|%016I64d|%0*I64d", 0xBEEFL, 0xFFu, int64_t{-5}, 4, int64_t{-5}),
            "0000beef|00ff|-000000000000005|-005");
  EXPECT_EQ(qv::Format("%%|100%%"), "%|100%");
}

TEST(Format, CharactersTextsAndPointers) {
  const char* none = nullptr;
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  // 0x141 under %c keeps its low byte 0x41 and prints A.
  EXPECT_EQ(qv::Format("[%c][%3c][%-3c][%c]", 'A', 66, 'C', 0x141), "[A][  B][C  ][A]");
  // std::string and std::string_view pass for %s as well, and the 0 flag pads a text with zeros.
  EXPECT_EQ(qv::Format("[%s][%6s][%-6s][%.2s][%05s]", "text", std::string("text"), std::string_view("text"),
                       "text", "ab"),
            "[text][  text][text  ][te][000ab]");
  // A null pointer prints as (null) and a precision cuts that too; with precision 4 only four
  // bytes of the unterminated array are read.
  EXPECT_EQ(qv::Format("[%s][%.3s][%-4.4s]", none, none, unterminated), "[(null)][(nu][abcd]");
  EXPECT_EQ(qv::Format("%s für %d"_cp, "äh"_cp, 1), "\xE4h f\xFCr 1");
  // %p prints 16 upper-case hex digits, zeros for a null pointer.
  EXPECT_EQ(qv::Format("%p|%p", reinterpret_cast<const void*>(uintptr_t{0xBEEF}), none),
            "000000000000BEEF|0000000000000000");
}

TEST(Format, FloatingPoint) {
  // 2.675 under %.2f gives 2.67 because the nearest double lies just below 2.675; # keeps the
  // point when no digit follows it.
  EXPECT_EQ(qv::Format("%f|%.2f|%.0f|%#.0f|%lf|%Lf", 1.5, 2.675, 2.7, 3.0, 0.25, 1.0L),
            "1.500000|2.67|3|3.|0.250000|1.000000");
  EXPECT_EQ(qv::Format("[%10.3f][%-10.2f][%+.1f][% .1f][%010.2f][%f]", 3.14159, 3.14159, 1.0, 1.0, -3.14159, -0.0),
            "[     3.142][3.14      ][+1.0][ 1.0][-000003.14][-0.000000]");
  EXPECT_EQ(qv::Format("%e|%E|%.0e|%#.0e|%.3e", 12345.678, 0.00012, 12345.0, 12345.0, 0.0),
            "1.234568e+04|1.200000E-04|1e+04|1.e+04|0.000e+00");
  // %g uses the e form when the exponent is below -4 or at least the precision: 1e6 has exponent 6
  // against precision 6, 100000 only 5; # keeps the trailing zeros, and %.0g counts as precision
  // 1.
  EXPECT_EQ(qv::Format("%g|%g|%g|%g|%G|%g|%#g|%.3g|%.0g", 100000.0, 1e6, 0.0001, 1e-5, 1.5e-10, 0.0, 0.5, 1234.5, 0.5),
            "100000|1e+06|0.0001|1e-05|1.5E-10|0|0.500000|1.23e+03|0.5");
  // A large precision prints the exact decimal value of the double nearest 0.1.
  EXPECT_EQ(qv::Format("%.40G", 0.1), "0.1000000000000000055511151231257827021182");
  EXPECT_EQ(qv::Format("%f", 1e20), "100000000000000000000.000000");
  EXPECT_EQ(qv::Format("%*.2lf|%.*f", 8, 2.5, 1, 2.3f), "    2.50|2.3");
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity ignores the 0 flag and pads with blanks; upper-case conversions print INF.
  EXPECT_EQ(qv::Format("%f|%E|%05f|%+g|%f", inf, -inf, inf, inf, std::numeric_limits<double>::quiet_NaN()),
            "inf|-INF|  inf|+inf|nan");
}

// Each format gets the same two arguments, 42 and a text, and must use both with fitting
// conversions or TryFormat gives nothing.
TEST(Format, RunTimeFormatsMustFitTheArguments) {
  struct Case {
    std::string_view format;
    std::optional<std::string> expected;
  };
  const char* text = "abc";
  // 42 under %c is the character *; %n, wide texts, %Ld, %hh, a lone % at the end and a width too
  // large to read are all refused.
  const Case cases[] = {
      {"%d %s", "42 abc"},
      {"%lx:%.2s", "2a:ab"},
      {"%s %d", std::nullopt},    // wrong kinds
      {"%d", std::nullopt},       // an argument left over
      {"%d %s %d", std::nullopt}, // an argument missing
      {"%*d %s", std::nullopt},   // the width takes the int, "%d" gets the text
      {"%f %s", std::nullopt},
      {"%c %s", "* abc"},
      {"%d %p", "42 " + qv::Format("%p", text)},
      {"%n %s", std::nullopt},
      {"%y %s", std::nullopt},
      {"%ld %ls", std::nullopt},
      {"%Ld %s", std::nullopt},
      {"%hhd %s", std::nullopt},
      {"%d %s%", std::nullopt},
      {"%d %s %5", std::nullopt},
      {"%99999999999d %s", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::TryFormat(c.format, 42, text), c.expected) << c.format;
  EXPECT_EQ(qv::TryFormat("%d", 1.0), std::nullopt);
  EXPECT_EQ(qv::TryFormat("%s", 1), std::nullopt);
  EXPECT_EQ(qv::TryFormat("%p", 1), std::nullopt);
  // A float is accepted for %f, as it is promoted to double.
  EXPECT_EQ(qv::TryFormat("%.1f", 0.3f), "0.3");
}

}  // namespace
