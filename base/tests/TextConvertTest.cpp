#include "base/TextConvert.h"

#include <gtest/gtest.h>

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

TEST(TextConvert, ExpandTabsToMultiplesOfEight) {
  // "ab" gets 6 blanks to reach column 8; after c the first tab goes to 16 and the second to 24.
  CString text("ab\tc\t\td");
  EXPECT_TRUE(ExpandTabs(text));
  EXPECT_EQ(text, "ab      c               d");
  CString plain("abc");
  EXPECT_FALSE(ExpandTabs(plain));
  EXPECT_EQ(plain, "abc");
  // A tab at column 8 adds a full 8 blanks.
  CString full("abcdefgh\tx");
  ExpandTabs(full);
  EXPECT_EQ(full, "abcdefgh        x");
}

TEST(TextConvert, TextSpanStopsAtLengthOrTerminator) {
  EXPECT_EQ(TextSpanToString(nullptr, 5), "");
  EXPECT_EQ(TextSpanToString("abc", 0), "");
  EXPECT_EQ(TextSpanToString("abcdef", 3), "abc");
  // A negative length reads up to the terminator.
  EXPECT_EQ(TextSpanToString("abc", -1), "abc");
  EXPECT_EQ(TextSpanToString("abc", 10), "abc");
}

TEST(TextConvert, WideTextEscapesWhat1252Lacks) {
  EXPECT_EQ(WideToAnsiEscaped(u"\u03b1", -1), "\\u03b1");
  EXPECT_EQ(WideToAnsiEscaped(u"Grüße \u20ac \u03a9x", -1), "Grüße € \\u03a9x"_cp);
  EXPECT_EQ(WideToAnsiEscaped(u"abc", 2), "ab");
  EXPECT_EQ(WideToAnsiEscaped(u"abc", 0), "");
  EXPECT_EQ(WideToAnsiEscaped(nullptr, -1), "");
}

}  // namespace
