#include "base/WildCompare.h"

#include <gtest/gtest.h>

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(WildCompare, UmlautsAndSharpSMatchTheirTwoLetterForms) {
  const struct {
    std::string_view a, b;
    int n;
    int sign;
  } cases[] = {
      {"Straße"_cp, "STRASSE", 100, 0},
      {"STRASSE", "straße"_cp, 100, 0},
      {"Äpfel"_cp, "Aepfel", 100, 0},
      {"aepfel", "ÄPFEL"_cp, 100, 0},
      {"Müller"_cp, "Mueller", 100, 0},
      {"Müller"_cp, "Möller"_cp, 100, 1},    // both umlauts: base letters U > O
      {"Mey*", "Meyer", 100, 0},
      {"Meyer", "M*", 100, 0},
      {"abcd", "abXd", 2, 0},               // differ only behind n
      {"abc", "abd", 100, -1},
      {"abc", "ab", 100, 1},
      {"Mär"_cp, "Mar", 100, -1},            // "Maer": E below R
      {"Mar", "Mär"_cp, 100, 1},             // reversed for an umlaut in the second text
      {"Mä"_cp, "Ma", 100, 1},               // the other text ends
      {"Mä"_cp, "Ma*", 100, 0},              // "*" in the place of the second letter
      {"Ä"_cp, "AE", 1, 1},                  // the second letter lies beyond n
  };
  for (const auto& c : cases) EXPECT_EQ(Sign(StrNICmpWild(c.a, c.b, c.n)), c.sign) << c.a << " / " << c.b;
}

TEST(WildCompare, CaseSensitiveVariantKeepsCase) {
  EXPECT_EQ(StrNCmpWild("Müller"_cp, "Mueller", 100), 0);
  EXPECT_EQ(StrNCmpWild("MÜLLER"_cp, "MUELLER", 100), 0);
  EXPECT_NE(StrNCmpWild("Müller"_cp, "MUELLER", 100), 0);
  EXPECT_LT(StrNCmpWild("Abc", "abc", 100), 0);
  EXPECT_EQ(StrNCmpWild("Ab*", "Abc", 100), 0);
}

}  // namespace
