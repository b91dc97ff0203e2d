/*
 * Runs CheckSplitText on a table of texts against three bearers. For each text it checks whether
 * the text is accepted and the exact list of error messages shown in the test message box.
 * Parenthesis errors such as "1()" are reported while the text is still accepted. A bearer above
 * 3, a malformed share or an unreadable bearer refuses the text. An 80-character text is still
 * parsed, and an 81-character text is refused with only the length message.
 */
#include "editions/common/SplitText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"

namespace qv::test {
namespace {

using SplitTextTest = PipeTest;

struct SplitCase {
  std::string text;
  bool accepted;
  std::vector<std::string> errors;
};

TEST_F(SplitTextTest, TextsWithThreeBearersAreAcceptedOrRefusedWithTheirMessages) {
  // "1 " plus 78 commas is 80 characters and is accepted. Eighty ones parse as one bearer number
  // and are refused for that, and 81 characters fail on length alone.
  const std::string eighty(80, '1');
  const std::string eightyOne(81, '1');
  const SplitCase cases[] = {
      {"1", true, {}},
      {"1-3", true, {}},
      {"3-1", true, {}},
      {"1;2:2", true, {}},
      {"1(2) 2(3)", true, {}},
      {"1,2", true, {}},
      {"  1 ,, 2  ", true, {}},
      {"", true, {}},
      {"1()", true, {"1(): Klammern falsch gesetzt"}},
      {"2(x)", true, {"2(x): Klammern falsch gesetzt"}},
      {"1:x", false, {"1:x: Anteil falsch angegeben"}},
      {"1:", false, {"1:: Anteil falsch angegeben"}},
      {"a", false, {"a: Kostentr\xE4ger falsch angegeben"}},
      {"1;;2", false, {": Kostentr\xE4ger falsch angegeben"}},
      {"0-2", false, {"0-2: Kostentr\xE4ger 2 existiert nicht"}},
      {"1-9", false, {"1-9: Kostentr\xE4ger 9 existiert nicht"}},
      {"2 4", false, {"4: Kostentr\xE4ger 4 existiert nicht"}},
      {"1(", false, {"1(: Klammern falsch gesetzt", "1(: Kostentr\xE4ger falsch angegeben"}},
      {"1)", false, {"1): Klammern falsch gesetzt", "1): Kostentr\xE4ger falsch angegeben"}},
      {"99999", false, {"99999: Kostentr\xE4ger falsch angegeben"}},
      {"1 " + std::string(78, ','), true, {}},
      {eighty, false, {eighty + ": Kostentr\xE4ger falsch angegeben"}},
      {eightyOne, false, {"Text zu lang"}},
  };
  for (const SplitCase& c : cases) {
    // The box is cleared for each case, so each case sees only its own messages.
    box.shown.clear();
    EXPECT_EQ(editions::CheckSplitText(c.text, 3), c.accepted) << c.text;
    std::vector<std::string> errors;
    for (const CMSGPacket& packet : box.shown) {
      // Every message shown must be an error, even for texts that are accepted.
      EXPECT_EQ(packet.kind, MSG_ERROR) << c.text;
      errors.emplace_back(packet.text.GetString());
    }
    EXPECT_EQ(errors, c.errors) << c.text;
  }
}

}  // namespace
}  // namespace qv::test
