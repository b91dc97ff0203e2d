/*
 * Checks that quoting parameter text lets separators, quotes, control characters and backslashes
 * survive a trip through UnquoteParamText and CTokenList. It also checks how unquoting trims and
 * drops unknown escapes, how SkipFields steps over fields outside quotes, and how CTokenList
 * splits text and answers positions past its end.
 */
#include "base/ParamQuote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TokenList.h"

namespace {

TEST(ParamQuote, QuotedTextsReadBackUnchanged) {
  // Each text holds a separator, a control character, a quote or a backslash, or is empty, and
  // must come back byte for byte.
  for (const char* text : {"a,b\tc\nd\re\"f\\g", "x y", "a=b", "it's", "semi;colon", "", "\fa\v"}) {
    const CString quoted = QuoteParamText(text);
    EXPECT_EQ(UnquoteParamText(quoted), text) << quoted.GetString();
  }
  // A tab becomes \t, a newline \n, a quote \" and a backslash \\, all inside one pair of double
  // quotes.
  EXPECT_EQ(QuoteParamText("a,b\tc\nd\"e\\f"), "\"a,b\\tc\\nd\\\"e\\\\f\"");
}

TEST(ParamQuote, TextsWithoutSeparatorsStayUnquoted) {
  EXPECT_EQ(QuoteParamText("abc"), "abc");
  EXPECT_EQ(QuoteParamText("C:\\Daten"), "C:\\Daten");  // a backslash alone needs no quotes
}

// Unquoted, the last backslash would take the "," after the value into it.
TEST(ParamQuote, ValueEndingInABackslashRoundTripsThroughQuoteAndTokenList) {
  const CString quoted = QuoteParamText("C:\\daten\\");
  // Inside quotes the trailing backslash is doubled, so the closing quote stays a quote and the
  // following comma still splits.
  EXPECT_EQ(quoted, "\"C:\\\\daten\\\\\"");
  EXPECT_EQ(UnquoteParamText(quoted), "C:\\daten\\");
  const CString list = quoted + "," + QuoteParamText("x");
  const CTokenList tokens(",", list);
  ASSERT_EQ(tokens.GetCount(), 2) << list.GetString();
  EXPECT_STREQ(tokens.GetAt(0), "C:\\daten\\");
  EXPECT_STREQ(tokens.GetAt(1), "x");
}

TEST(ParamQuote, UnquoteTrimsPlainTextsAndDropsUnknownEscapes) {
  EXPECT_EQ(UnquoteParamText(nullptr), "");
  EXPECT_EQ(UnquoteParamText("  abc \t"), "abc");
  // The unknown escape \q is dropped with its letter, and the text after the closing quote is
  // kept, giving "abc".
  EXPECT_EQ(UnquoteParamText("\"a\\qb\"c\""), "abc");
  // An unclosed quote ending in a lone backslash still yields the text before it.
  EXPECT_EQ(UnquoteParamText("\"ab\\"), "ab");
}

TEST(ParamQuote, SkipFieldsStepsOverSeparatorsOutsideQuotes) {
  struct Case {
    const char* text;
    int n;
    const char* expected;  // null: none
  };
  // In these cases ':' and '=' separate like ',', single quotes protect too, n = 0 gives the text
  // itself, and stepping past the last field gives null.
  const Case cases[] = {
      {"a,b", 0, "a,b"},    {"a,b", 1, "b"},          {"a,b", 2, nullptr},
      {"\"a,b\"", 1, nullptr}, {"'x:y'=z", 1, "z"},   {"a:b=c", 2, "c"},
      {"\"it's\",x", 1, "x"},
  };
  for (const Case& c : cases) {
    const char* found = SkipFields(c.text, c.n);
    if (!c.expected)
      EXPECT_EQ(found, nullptr) << c.text << " " << c.n;
    else
      EXPECT_STREQ(found, c.expected) << c.text << " " << c.n;
  }
}

std::vector<std::string> Tokens(const char* separators, const char* text) {
  const CTokenList list(separators, text);
  std::vector<std::string> tokens;
  for (int i = 0; i < list.GetCount(); ++i) tokens.push_back(list.GetAt(i));
  return tokens;
}

TEST(TokenList, SplitsOutsideQuotes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tokens(",", "a , \"b,c\" , d"), (V{"a", "b,c", "d"}));
  EXPECT_EQ(Tokens(",", "'x, y',\"it's\""), (V{"x, y", "it's"}));
  // Escapes are decoded only inside double quotes; outside them the backslash stays and the comma
  // after it does not split.
  EXPECT_EQ(Tokens(",", "\"a\\tb\\\"c\",x\\,y"), (V{"a\tb\"c", "x\\,y"}));
  EXPECT_EQ(Tokens(" ", "  a   b"), (V{"a", "b"}));
  // With no separators given, ':' and '=' split the text.
  EXPECT_EQ(Tokens(nullptr, "k:v=w"), (V{"k", "v", "w"}));
  // Two commas give three empty tokens, while text of blanks only gives none.
  EXPECT_EQ(Tokens(",", ",,"), (V{"", "", ""}));
  EXPECT_EQ(Tokens(",", "  "), V{});
  EXPECT_EQ(Tokens(",", nullptr), V{});
}

TEST(TokenList, PositionPastTheEndGivesTheDefault) {
  const CTokenList list(",", "a,b");
  EXPECT_STREQ(list.GetAt(1, "x"), "b");
  EXPECT_STREQ(list.GetAt(2, "x"), "x");
  EXPECT_EQ(list.GetAt(2), nullptr);
}

}  // namespace
