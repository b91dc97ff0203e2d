/*
 * Checks the string helpers: building strings, bounded copies, German case rules on 1252 bytes,
 * yes characters, fixed-width fields, replacing, thousands separators and splitting paths. Most
 * tests feed literal inputs and compare results. The death test checks that FieldToString ends the
 * process through the fatal path for too large a width.
 */
#include "base/StringFunctions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "base/Fatal.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

TEST(StringFunctions, MakingStrings) {
  EXPECT_EQ(MakeString(nullptr), "");
  EXPECT_EQ(MakeString("abc"), "abc");
  EXPECT_EQ(MakeStringN("abcdef", 3), "abc");
  EXPECT_EQ(MakeStringN("ab", 5), "ab");
  EXPECT_EQ(FeldInhaltToString(CFeldInhalt(CString("x"))), "x");
  EXPECT_EQ(FeldInhaltToString(CFeldInhalt()), "");

  // Leading white space and a sign are read, and parsing stops at the first non-digit.
  EXPECT_EQ(StringToLong("  -42abc"), -42);
  EXPECT_EQ(StringToLong("\n+7"), 7);
  EXPECT_EQ(StringToLong("abc"), 0);
  // Text without digits gives 0, and a number too large for the type is clamped to INT32_MAX.
  EXPECT_EQ(StringToLong("99999999999"), INT32_MAX);
}

TEST(StringFunctions, BoundedCopiesNeverPassTheBuffer) {
  std::array<char, 6> buffer;
  buffer.fill('#');
  // Like strncpy, the rest of the buffer is filled with zeros.
  StrNCpyZ(buffer, "ab");
  EXPECT_EQ(std::memcmp(buffer.data(), "ab\0\0\0\0", 6), 0);
  // Eight characters are cut to five so the terminator still fits.
  StrNCpyZ(buffer, "abcdefgh");
  EXPECT_STREQ(buffer.data(), "abcde");

  buffer.fill('#');
  // Returns the position of the terminator, so the next copy goes on there.
  char* end = StrCopyToEnd(buffer, "abc");
  EXPECT_EQ(end, buffer.data() + 3);
  // Only three bytes are left, so "xyz" is cut to "xy" plus the zero.
  end = StrCopyToEnd(std::span(end, buffer.data() + buffer.size()), "xyz");
  EXPECT_STREQ(buffer.data(), "abcxy");
  EXPECT_EQ(end, buffer.data() + 5);

  EXPECT_EQ(StrNLen("abcdef", 4), 4u);
  EXPECT_EQ(StrNLen("ab", 4), 2u);
}

TEST(StringFunctions, CaseRulesAreGerman) {
  EXPECT_EQ(ToUpperUmlaut('\xE4'), '\xC4');  // ä
  EXPECT_EQ(ToUpperUmlaut('\xDF'), '\xDF');  // ß has no capital
  char text[] = "stra\xDF" "e\0xyz";
  ToUpperUmlautN(text, 100);
  EXPECT_STREQ(text, "STRAßE"_cp.data());
  EXPECT_EQ(text[7], 'x');  // stops at the zero

  // Case is folded and then bytes compared: ß stays ß and meets S, so the result is 0xDF - 'S'.
  EXPECT_EQ(StrICmpUmlaut("Größe"_cp, "GRÖSSE"_cp), 0xDF - 'S');
  EXPECT_EQ(StrICmpUmlaut("Äpfel"_cp, "äPFEL"_cp), 0);
  EXPECT_LT(StrICmpUmlaut("abc", "abcd"), 0);
  EXPECT_EQ(StrNICmpUmlaut("abcX", "ABCY", 3), 0);
  EXPECT_NE(StrNICmpUmlaut("abcX", "ABCY", 4), 0);
  EXPECT_EQ(StrNICmpString(CString("Übel"_cp), "üBEL"_cp, 4), 0);
  EXPECT_TRUE(IsPrefixNoCase("ÜB"_cp, "übung"_cp));
  EXPECT_FALSE(IsPrefixNoCase("übungen"_cp, "übung"_cp));
}

TEST(StringFunctions, YesCharacters) {
  // The explicit length makes the zero character part of the loop; it counts as yes.
  for (const char c : std::string_view("1jJyY\0", 6)) EXPECT_TRUE(IsYesChar(c)) << c;
  for (const char c : std::string_view("0nN x")) EXPECT_FALSE(IsYesChar(c)) << c;
}

TEST(StringFunctions, FieldToStringEndsAtWidthOrZero) {
  const char field[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};  // no terminator
  // The field has no terminator, so the width alone ends the copy.
  EXPECT_STREQ(FieldToString(field, 5), "ABCDE");
  EXPECT_STREQ(FieldToString("ab\0cd", 5), "ab");
}

TEST(StringFunctionsDeathTest, FieldToStringRefusesWidthsFrom1024) {
  // Threadsafe style runs the child in a fresh copy of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetFatalBoxHook([](const FatalBox&) {});
        static const char wide[2000] = {};
        FieldToString(wide, 1024);
      },
      ::testing::ExitedWithCode(kFatalExitCode), "1024");
}

TEST(StringFunctions, ReplaceAllGoesOnBehindEachReplacement) {
  CString text("aXbXc");
  // The search goes on behind each inserted text, so "X" to "XX" does not loop; an empty search
  // text changes nothing.
  ReplaceAllInPlace(text, "X", "XX");
  EXPECT_EQ(text, "aXXbXXc");
  ReplaceAllInPlace(text, "", "y");
  EXPECT_EQ(text, "aXXbXXc");
}

TEST(StringFunctions, ThousandsSeparators) {
  const struct {
    const char* text;
    char separator;
    int tail;
    const char* result;
  } cases[] = {
      {"1234567,89", '.', 3, "1.234.567,89"},
      {"__1234,56", '.', 3, "_1.234,56"},       // a fill character is consumed
      {"___1234567,89", '.', 3, "_1.234.567,89"},
      {"_1234567,89", '.', 3, "1.234.567,89"},  // fill runs out: the text grows
      {"   -1234567.00", ',', 3, " -1,234,567.00"},
      {"-123,45", '.', 3, "-123,45"},
      {"1234 EUR", '.', 4, "1.234 EUR"},
      {"12", '.', 3, "12"},
  };
  // tail is the number of characters behind the digits being grouped (",89", " EUR"). Each
  // separator uses up one leading fill character: "__1234,56" needs one and keeps its length of 9.
  // "_1234567,89" needs two but has one fill, so it grows by one.
  for (const auto& c : cases) {
    CString text(c.text);
    InsertThousandsSeparators(text, c.separator, c.tail);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(StringFunctions, SplitDirName) {
  CString folder("old"), name;
  // Backslashes become slashes and the folder keeps its trailing slash.
  EXPECT_EQ(SplitDirName("C:\\daten\\abc.txt", &folder, &name), 0);
  EXPECT_EQ(folder, "C:/daten/");
  EXPECT_EQ(name, "abc.txt");
  // With no folder part the result is -1, the folder is emptied and the whole text is the name.
  EXPECT_EQ(SplitDirName("abc.txt", &folder, &name), -1);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(name, "abc.txt");
  // A null folder pointer is allowed.
  EXPECT_EQ(SplitDirName("a/b", nullptr, &name), 0);
  EXPECT_EQ(name, "b");
}

}  // namespace
