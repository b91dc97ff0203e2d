#include "base/SplitString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const CSplitString& split) {
  std::vector<std::string> tokens;
  for (INT_PTR i = 0; i < split.GetSize(); ++i) tokens.emplace_back(split[i]);
  return tokens;
}

using List = std::vector<std::string>;

TEST(CSplitString, SplitsAtSeparatorsKeepingQuotedParts) {
  const struct {
    const char* text;
    const char* separators;
    const char* quotes;
    bool trim;
    List tokens;
  } cases[] = {
      {"a b,,c", ", ", "", false, {"a", "b", "", "c"}},
      {"a,b,", ",", "", false, {"a", "b"}},            // no empty last token
      {"  a \t\n b  ", " ", "", false, {"a", "b"}},     // runs of white space
      {"x \"a,b\" y", ", ", "\"", false, {"x", "\"a,b\"", "y"}},
      {"\"a\\\",b\",c", ",", "\"", false, {"\"a\\\",b\"", "c"}},  // an escaped quote does not close
      {" a , b ,c", ",", "", true, {"a", "b", "c"}},
      {" a , b ,c", ",", "", false, {" a ", " b ", "c"}},
      {"", ",", "", false, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Tokens(CSplitString(c.text, c.separators, c.quotes, c.trim)), c.tokens) << c.text;
}

TEST(CSplitString, JoinQuotesTokensThatWouldSplit) {
  CSplitString split("a \"b,c\" d", ", ", "\"");
  split[1] = "b,c";  // as a caller would unquote it
  EXPECT_EQ(split.Join(0, 1), "a,\"b,c\"");
  EXPECT_EQ(split.Join(1, 1), "b,c");  // one token is never quoted
  EXPECT_EQ(split.Join(1, 0), "b,c");  // the last raised to the first
  EXPECT_EQ(split.Join(0, 99), "a,\"b,c\",d");
  EXPECT_EQ(split.Join(3, 4), "");
  EXPECT_EQ(split.Join(-1, 2), "");

  CSplitString quoted("x \"y z\"", " ", "\"");
  EXPECT_EQ(quoted.Join(0, 1), "x \"y z\"");  // already holds a quote: not quoted again
  EXPECT_EQ(CSplitString("a,b c", ",").Join(0, 1), "a,b c");  // no quotes set
}

}  // namespace
