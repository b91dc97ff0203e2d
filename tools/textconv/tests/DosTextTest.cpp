/*
 * Checks Utf8ToDosText on both code pages. Success cases compare the exact bytes and expect an
 * empty error. Failure cases expect nullopt and the exact message, including the line number.
 */
#include "tools/textconv/DosText.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(DosTextTest, CharactersTakeTheBytesOfTheCodePageAndLinesEndInCrLf) {
  const struct {
    const char* source;
    CodePage page;
    std::string expected;
  } cases[] = {
      {"a\nb\n", CodePage::Cp850, "a\r\nb\r\n"},
      {"a\r\nb", CodePage::Cp1252, "a\r\nb"},  // a CR LF source is not doubled
      {"Geb\xC3\xBChr \xC3\x84" "nderung \xC2\xA7", CodePage::Cp850, "Geb\x81hr \x8E" "nderung \xF5"},
      {"Geb\xC3\xBChr \xC3\x84" "nderung \xC2\xA7", CodePage::Cp1252, "Geb\xFChr \xC4" "nderung \xA7"},
      {"\xE2\x82\xAC 5", CodePage::Cp1252, "\x80 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::string error;
    // Compares the optional directly with the string, so a nullopt result also fails this check.
    EXPECT_EQ(Utf8ToDosText(c.source, c.page, error), c.expected);
    EXPECT_EQ(error, "");
  }
}

TEST(DosTextTest, ACharacterTheCodePageLacksOrBrokenUtf8FailsNamingTheLine) {
  const struct {
    const char* source;
    CodePage page;
    const char* error;
  } cases[] = {
      {"a\n\xE2\x82\xAC 5", CodePage::Cp850, "line 2: U+20AC has no byte in the target code page"},
      {"\xE2\x80\x9C" "a", CodePage::Cp850, "line 1: U+201C has no byte in the target code page"},
      {"a\nb\nG\xFChr", CodePage::Cp1252, "line 3: no UTF-8 text"},
      {"\xC0\xAF", CodePage::Cp1252, "line 1: no UTF-8 text"},  // overlong "/"
      {"\xC3", CodePage::Cp1252, "line 1: no UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    EXPECT_EQ(Utf8ToDosText(c.source, c.page, error), std::nullopt);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace qv
