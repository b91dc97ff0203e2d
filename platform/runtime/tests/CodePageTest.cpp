#include "platform/runtime/CodePage.h"

#include <gtest/gtest.h>

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

TEST(Literal, GivesCodePage1252Bytes) {
  constexpr std::string_view text = "äöüß€"_cp;
  EXPECT_EQ(text, "\xE4\xF6\xFC\xDF\x80");
  EXPECT_EQ("Dieses Programm läuft nur in Verbindung mit Quovel"_cp,
            "Dieses Programm l\xE4uft nur in Verbindung mit Quovel");
  EXPECT_EQ(""_cp, "");
}

TEST(CodePage, UpperCaseKeepsSharpS) {
  // Upper-casing then lower-casing gives the starting text back, because ß has no capital and
  // stays as it is.
  std::string text = "äöüß"_cp.data();
  qv::MakeUpper1252(text);
  EXPECT_EQ(text, "ÄÖÜß"_cp);
  qv::MakeLower1252(text);
  EXPECT_EQ(text, "äöüß"_cp);
  EXPECT_EQ(qv::ToUpper1252(0xE9), 0xC9);  // é
  EXPECT_EQ(qv::ToUpper1252(0xF1), 0xD1);  // ñ
  EXPECT_EQ(qv::ToUpper1252(0xFF), 0x9F);  // ÿ
  EXPECT_EQ(qv::ToUpper1252(0x9A), 0x8A);  // š
  EXPECT_EQ(qv::ToUpper1252(0xB5), 0xB5);  // µ has no capital in 1252
  EXPECT_EQ(qv::CompareNoCase1252("Äpfel"_cp, "äPFEL"_cp), 0);
  EXPECT_LT(qv::CompareNoCase1252("abc", "ABD"), 0);
  EXPECT_GT(qv::CompareNoCase1252("abcd", "ABC"), 0);
}

TEST(CodePage, EveryByteRoundTripsThroughUtf8AndUtf16) {
  std::string all;
  // Every byte value 0 to 255, so the round trip covers the whole code page, the zero byte
  // included.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(qv::Utf8ToCp1252(qv::Cp1252ToUtf8(all)), all);
  EXPECT_EQ(qv::Utf16ToCp1252(qv::Cp1252ToUtf16(all)), all);
  EXPECT_EQ(qv::Cp1252ToUtf8("\x80"), "\u20AC");
}

TEST(CodePage, UnmappedCharactersFollowThePolicy) {
  EXPECT_EQ(qv::Utf8ToCp1252("Ж"), "\xFF");
  EXPECT_EQ(qv::Utf8ToCp1252("Ж", qv::Unmapped::Escape), "\\u0416");
  EXPECT_EQ(qv::Utf8ToCp1252("aα", qv::Unmapped::Escape), "a\\u03b1");
  // A character outside the 16-bit range becomes two escapes, one for each UTF-16 unit of its
  // surrogate pair.
  EXPECT_EQ(qv::Utf16ToCp1252(u"\U0001F600", qv::Unmapped::Escape), "\\ud83d\\ude00");
  EXPECT_EQ(qv::Utf16ToCp1252(u"\U0001F600"), "\xFF");
  EXPECT_EQ(qv::Utf8ToCp1252("\xC3"), "\xFF");  // cut-off sequence
}

TEST(CodePage, DosCodePages) {
  EXPECT_EQ(qv::ToUnicode(qv::CodePage::Cp850, 0x84), U'ä');
  EXPECT_EQ(qv::ToUnicode(qv::CodePage::Cp437, 0xE1), U'ß');
  EXPECT_EQ(qv::ConvertCodePage("\x84\x94\x81\xE1", qv::CodePage::Cp850, qv::CodePage::Cp1252), "äöüß"_cp);
  EXPECT_EQ(qv::ConvertCodePage("äöüß"_cp, qv::CodePage::Cp1252, qv::CodePage::Cp437), "\x84\x94\x81\xE1");
  EXPECT_EQ(qv::FromUnicode(qv::CodePage::Cp850, U'€'), -1);
}

}  // namespace

namespace {

// Read back are only the escapes Utf16ToCp1252 writes: lower case, of a unit 1252 lacks.
TEST(CodePage, Cp1252ToUtf16UnescapedReadsBackOnlyTheEscapesOfTheConversion) {
  for (const std::u16string& text : {std::u16string(u"Grüße α €"), std::u16string(u"\U0001F600 \u0142")})
    EXPECT_EQ(qv::Cp1252ToUtf16Unescaped(qv::Utf16ToCp1252(text, qv::Unmapped::Escape)), text);
  EXPECT_EQ(qv::Cp1252ToUtf16Unescaped("C:\\Daten\\u00e4 \\u0041 \\U0142 \\u03B1 \\u03b"), u"C:\\Daten\\u00e4 \\u0041 \\U0142 \\u03B1 \\u03b");
  // The first backslash is kept as it is, the escape after it still becomes its character, and a
  // plain 1252 byte converts as usual.
  EXPECT_EQ(qv::Cp1252ToUtf16Unescaped("\\\\u03b1\xE4"), u"\\α" u"ä");
}

TEST(CodePage, MakeWideStringUnescapedReplacesOnlyCompleteNonZeroEscapes) {
  EXPECT_EQ(qv::MakeWideStringUnescaped("Gro\\u00DFe"), u"Große");
  // Unlike Cp1252ToUtf16Unescaped, this one also reads upper-case U and upper-case hex digits.
  EXPECT_EQ(qv::MakeWideStringUnescaped("\\u00e4\\U00E4"), u"ää");
  // A zero value, a digit outside hex and an escape shorter than four digits all stay as literal
  // text.
  EXPECT_EQ(qv::MakeWideStringUnescaped("\\u0000 \\u12G4 \\u12"), u"\\u0000 \\u12G4 \\u12");
  EXPECT_EQ(qv::MakeWideStringUnescaped("\xE4\x80"), u"ä€");
  // The length limits the input to the first three bytes, so the escape after them is never read.
  EXPECT_EQ(qv::MakeWideStringUnescaped("abc\\u00e4", 3), u"abc");
}

}  // namespace
