/*
 * Tests the functions that move field values between text and raw memory by type code.
 * ParseTypedValue reads text into a buffer of the code's width. FormatTypedValue writes a stored
 * value back as text, FieldTypeSize gives the width, CompareTypedValues orders two stored values,
 * and IsNumberText, StrToDouble, ParseIntAuto and ParseIntParam read number texts. ParseTypedValue
 * answers 0 when the text was read and 1 when it was not used, and it throws CParamStringException
 * when neither the text nor the default fits. Slot surrounds each stored value with guard bytes
 * that catch writes wider than the type.
 */
#include "base/FieldType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/ZANException.h"

namespace {

// Fill byte for unused slot bytes; any changed byte past FieldTypeSize shows a write wider than
// the type.
constexpr unsigned char kGuard = 0xA5;

// A stored value read from "7", followed by guard bytes that no read may touch.
struct Slot {
  alignas(8) unsigned char bytes[16];
  int code;

  // Preloads 7 so that a case leaving the target untouched reads as 7; reading "7" itself must
  // succeed.
  explicit Slot(int typeCode) : code(typeCode) {
    std::memset(bytes, kGuard, sizeof bytes);
    EXPECT_EQ(ParseTypedValue(code, "7", bytes, nullptr), 0);
  }
  template <class T>
  int64_t As() const {
    T value;
    // memcpy reads the leading bytes as T without alignment or aliasing trouble.
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<int64_t>(value);
  }
  int64_t Value() const {
    // The signedness per code decides how the stored bits read back, so the same byte reads 255
    // under 9 and -1 under 10.
    switch (code) {
      case 3: return As<int16_t>();
      case 4: case 5: return As<uint16_t>();
      case 2: case 7: case 8: return As<uint32_t>();
      case 9: return As<uint8_t>();
      case 10: return As<int8_t>();
      default: return As<int32_t>();
    }
  }
  bool GuardIntact() const {
    // Checking starts at the code's own size, so only bytes beyond the value are looked at.
    for (size_t i = FieldTypeSize(code); i < sizeof bytes; ++i)
      if (bytes[i] != kGuard) return false;
    return true;
  }
};

TEST(FieldType, ReadsNumbersIntoExactlyTheirWidth) {
  // none, the default-constructed ParseDefault, is used where the text must succeed. marker,
  // NoDefault, leaves the target as it was for empty or null text and answers 1.
  const ParseDefault none;
  const ParseDefault marker = ParseDefault::NoDefault();
  // Code 32 stores hundredths rounded half away from zero on the decimal text: 0.285 gives 29,
  // 1.005 gives 101 and 1e2 gives 10000. Code 1 stops at the e of 1e3, and code 4 reads hex with
  // or without 0x.
  const struct {
    int code;
    const char* text;
    ParseDefault fallback;
    int answer;
    int64_t value;  // 7 when untouched
  } cases[] = {
      {6, "abc", "0", 1, 0},
      {6, "", marker, 1, 7},
      {6, nullptr, marker, 1, 7},
      {6, nullptr, "3", 1, 3},
      {6, " \t42xyz", none, 0, 42},
      {6, "-2147483648", none, 0, -2147483648LL},
      {6, "2147483648", "0", 1, 0},  // beyond 32 bits: no number of this type
      {1, "1e3", none, 0, 1},
      {4, "0x002a", none, 0, 42},
      {4, "2A", none, 0, 42},
      {4, "0x10000", "0", 1, 0},
      {7, "0xFFFFFFFF", none, 0, 4294967295LL},
      {8, "0x10", none, 0, 0},  // only codes 4 and 7 read hexadecimal
      {2, "-1", "0", 1, 0},
      {3, "-32768", none, 0, -32768},
      {5, "65535", none, 0, 65535},
      {9, "300", "0", 1, 0},
      {9, "255", none, 0, 255},
      {10, "-128", none, 0, -128},
      {10, "128", "1", 1, 1},
      {32, "0.29", none, 0, 29},
      {32, "0.285", none, 0, 29},
      {32, "1.005", none, 0, 101},
      {32, "12.345", none, 0, 1235},
      {32, "-12.345", none, 0, -1235},
      {32, "1,50", none, 0, 150},
      {32, "1e2", none, 0, 10000},
      {32, "21474836.47", none, 0, 2147483647},
      {32, "21474836.48", "0", 1, 0},  // beyond 32 bits
  };
  for (const auto& c : cases) {
    Slot slot(c.code);
    const char* text = c.text ? c.text : "(null)";
    EXPECT_EQ(ParseTypedValue(c.code, c.text, slot.bytes, c.fallback), c.answer) << c.code << " " << text;
    EXPECT_EQ(slot.Value(), c.value) << c.code << " " << text;
    EXPECT_TRUE(slot.GuardIntact()) << c.code << " " << text;
  }
}

TEST(FieldType, TextThatFitsNeitherFormatNorDefaultThrows) {
  const struct {
    int code;
    const char* text;
    ParseDefault fallback;
    const char* message;
  } cases[] = {
      {6, "abc", nullptr, " Zeichenkette \"abc\" passt nicht in das Format \"%ld\"\n"},
      {6, "abc", "x", " Zeichenkette \"abc\" passt nicht in das Format \"%ld\"\n"},
      {6, "abc", ParseDefault::NoDefault(), " Zeichenkette \"abc\" passt nicht in das Format \"%ld\"\n"},
      {6, nullptr, nullptr, " Zeichenkette \"(null)\" passt nicht in das Format \"%ld\"\n"},
      // An 8-bit value out of range is refused, not cut to its low byte.
      {9, "300", ParseDefault::NoDefault(), " Zeichenkette \"300\" passt nicht in das Format \"%hu\"\n"},
      {32, "x", nullptr, " Zeichenkette \"x\" passt nicht in das Format \"%lf\"\n"},
  };
  for (const auto& c : cases) {
    Slot slot(c.code);
    const int64_t before = slot.Value();
    try {
      ParseTypedValue(c.code, c.text, slot.bytes, c.fallback);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const CParamStringException& e) {
      EXPECT_EQ(e.GetCode(), -1);
      EXPECT_EQ(e.GetMessage(), c.message);
    }
    // A throw leaves the preloaded 7 in place.
    EXPECT_EQ(slot.Value(), before) << c.message;
  }
}

TEST(FieldType, WritesTheTextOfEachStoredForm) {
  const uint16_t u16 = 42;
  const uint32_t u32 = 42;
  const int8_t i8 = -1;
  // Hundredths are written with two decimals and keep the sign for values between -1 and 0: -99
  // reads -0.99 and -5 reads -0.05, and the 32-bit minimum is printed in full.
  const int32_t hundredths[] = {-99, -150, 150, -5, 0, std::numeric_limits<int32_t>::min()};
  const double d = 2.5;
  const float f = 0.25f;
  const char fixed[4] = {'a', 'b', 'c', 'd'};  // full, without a terminating zero
  const CString string("x y");
  const uint16_t date = 0xED98;
  // Codes 4 and 7 write zero-padded hex over their full width, four and eight digits.
  EXPECT_EQ(FormatTypedValue(4, &u16), "0x002a");
  EXPECT_EQ(FormatTypedValue(7, &u32), "0x0000002a");
  EXPECT_EQ(FormatTypedValue(10, &i8), "-1");
  EXPECT_EQ(FormatTypedValue(9, &i8), "255");
  EXPECT_EQ(FormatTypedValue(32, &hundredths[0]), "-0.99");
  EXPECT_EQ(FormatTypedValue(32, &hundredths[1]), "-1.50");
  EXPECT_EQ(FormatTypedValue(32, &hundredths[2]), "1.50");
  EXPECT_EQ(FormatTypedValue(32, &hundredths[3]), "-0.05");
  EXPECT_EQ(FormatTypedValue(32, &hundredths[4]), "0.00");
  EXPECT_EQ(FormatTypedValue(32, &hundredths[5]), "-21474836.48");
  EXPECT_EQ(FormatTypedValue(13, &d), "2.500");
  const double large = 1234.5;
  EXPECT_EQ(FormatTypedValue(36, &large), "1.2e+03");
  EXPECT_EQ(FormatTypedValue(17, &f), "0.250");
  EXPECT_EQ(FormatTypedValue(30, fixed), "abcd");
  EXPECT_EQ(FormatTypedValue(27, &string), "x y");
  EXPECT_EQ(FormatTypedValue(29, &date), "24.12.18");
  // Code 11, whose size FieldTypeSize gives as 0, throws CZANException.
  EXPECT_THROW(FormatTypedValue(11, &u32), CZANException);
}

TEST(FieldType, ReadsTexts) {
  char fixed[4 + 4];
  std::memset(fixed, kGuard, sizeof fixed);
  // Reading code 30 cuts "abcdef" to "abc" plus a terminating zero in the first 4 bytes, and byte
  // 4 keeps its guard.
  EXPECT_EQ(ParseTypedValue(30, "abcdef", fixed, nullptr), 0);
  EXPECT_STREQ(fixed, "abc");
  EXPECT_EQ(static_cast<unsigned char>(fixed[4]), kGuard);
  // With null text the default "xy" is stored and 1 answered; a null default then leaves "xy" as
  // it was.
  EXPECT_EQ(ParseTypedValue(30, nullptr, fixed, "xy"), 1);
  EXPECT_STREQ(fixed, "xy");
  EXPECT_EQ(ParseTypedValue(30, nullptr, fixed, nullptr), 1);
  EXPECT_STREQ(fixed, "xy");

  CString string("old");
  // Code 27 with null text clears the CString and answers 0 in spite of the default.
  EXPECT_EQ(ParseTypedValue(27, nullptr, &string, "default"), 0);
  EXPECT_EQ(string, "");

  uint16_t date = 0xED98;
  EXPECT_EQ(ParseTypedValue(29, "241218", &date, nullptr), 0);
  EXPECT_EQ(date, 0xED98);  // no date in the text: kept
  // A dotted text with an impossible month stores 0 rather than keeping the old date.
  EXPECT_EQ(ParseTypedValue(29, "24.13.18", &date, nullptr), 0);
  EXPECT_EQ(date, 0);

  // A null target answers -1 and an unknown code answers -2.
  EXPECT_EQ(ParseTypedValue(6, "1", nullptr, nullptr), -1);
  EXPECT_EQ(ParseTypedValue(33, "1", &date, nullptr), -2);
}

TEST(FieldType, SizesAndComparisons) {
  const struct {
    int code;
    int size;
  } sizes[] = {{1, 4}, {3, 2}, {9, 1}, {14, 8}, {15, 4}, {19, 14}, {25, 120}, {27, 2147483647},
               {28, 260}, {29, 2}, {31, 8}, {32, 4}, {38, 8}, {0, 0}, {11, 0}, {26, 0}, {39, 0}, {0x0306, 4}};
  for (const auto& s : sizes) EXPECT_EQ(FieldTypeSize(s.code), s.size) << s.code;
  // 0x0306 counts 3 in FieldTypeArrayCount and has the 4-byte size of code 6, and 0x0213 is a text
  // type like 27.
  EXPECT_EQ(FieldTypeArrayCount(0x0306), 3);
  EXPECT_TRUE(IsTextFieldType(27) && IsTextFieldType(0x0213) && !IsTextFieldType(29) && !IsTextFieldType(6));

  const int8_t minusOne = -1, one = 1;
  // Comparisons answer -1, 0 or 1, and -2 for an unknown code.
  EXPECT_EQ(CompareTypedValues(10, &minusOne, &one), -1);
  EXPECT_EQ(CompareTypedValues(9, &minusOne, &one), 1);  // 255 unsigned
  const double nan = std::nan(""), two = 2;
  // A NaN on either side answers -1.
  EXPECT_EQ(CompareTypedValues(14, &nan, &two), -1);
  EXPECT_EQ(CompareTypedValues(14, &two, &nan), -1);
  EXPECT_EQ(CompareTypedValues(14, &two, &two), 0);
  const char upper[4] = "\xC4" "BC", lower[4] = "\xE4" "bc";
  // Code 30 compares the upper and lower forms as equal, the non-ASCII first letter included,
  // while code 27 puts "A" before "a".
  EXPECT_EQ(CompareTypedValues(30, upper, lower), 0);
  const CString a("A"), b("a");
  EXPECT_EQ(CompareTypedValues(27, &a, &b), -1);
  const uint16_t early = 0x0021, late = 0xED98;
  EXPECT_EQ(CompareTypedValues(29, &late, &early), 1);
  EXPECT_EQ(CompareTypedValues(33, &early, &late), -2);
}

TEST(FieldType, NumberTexts) {
  const struct {
    const char* text;
    bool number;
  } numbers[] = {{"-1.5e+3", true}, {"12 abc", true}, {" +1,5", true}, {"1.2.3", false},
                 {"", false},       {"-", false},     {"1a", false},    {"1e2e3", false}};
  for (const auto& n : numbers) EXPECT_EQ(IsNumberText(n.text), n.number) << n.text;

  // Two number texts compare by value, so "9" precedes "10" and "1,5" equals "1.5". Otherwise
  // unsigned bytes decide, putting byte E4 after "z".
  EXPECT_EQ(CompareValueTexts("9", "10"), -1);
  EXPECT_EQ(CompareValueTexts("1,5", "1.5"), 0);
  EXPECT_EQ(CompareValueTexts("10", "9a"), -1);  // not both numbers: bytewise
  EXPECT_EQ(CompareValueTexts("\xE4", "z"), 1);

  // A comma counts as the point and a second separator ends the number. "inf" and hex floats give
  // 0.
  EXPECT_EQ(StrToDouble("1,5"), 1.5);
  EXPECT_EQ(StrToDouble("1,234,5"), 1.234);
  EXPECT_EQ(StrToDouble(" 2.5e2x"), 250.0);
  EXPECT_EQ(StrToDouble("inf"), 0.0);
  EXPECT_EQ(StrToDouble("0x1p3"), 0.0);

  // Hex is read after 0x or 0X and decimal otherwise, up to the first other character, and
  // overflow gives the 32-bit maximum.
  EXPECT_EQ(ParseIntAuto(" 0x1F"), 31);
  EXPECT_EQ(ParseIntAuto("0X10"), 16);
  EXPECT_EQ(ParseIntAuto("42z"), 42);
  EXPECT_EQ(ParseIntAuto("ff"), 0);
  EXPECT_EQ(ParseIntAuto(" \t"), 0);
  EXPECT_EQ(ParseIntAuto("99999999999"), 2147483647);

  int32_t value = 7;
  // ParseIntParam answers 1 when it used the default for a null text and 0 for a read number. It
  // throws when neither gives a number.
  EXPECT_EQ(ParseIntParam(nullptr, value, "5"), 1);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(ParseIntParam("12", value, "5"), 0);
  EXPECT_EQ(value, 12);
  EXPECT_THROW(ParseIntParam("abc", value, nullptr), CParamStringException);
}

}  // namespace
