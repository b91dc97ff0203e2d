/*
 * Checks ParseHostAndUser and ParseOrderAndFirm against tables of command-line arguments. A host
 * window number must be positive and fit 32 signed bits, with the ";" directly after it; the user
 * name ends at white space and may not exceed 50 bytes or contain a path separator. A firm number
 * follows the last ";" of the order and must be digits only; otherwise order and firm both stay
 * empty and a message says why.
 */
#include "platform/hostlink/HostArguments.h"

#include <gtest/gtest.h>

#include "platform/runtime/Literal.h"

namespace {

using namespace qv::literals;

// Expected whenever no user name was taken, whether it was empty, missing or refused.
constexpr const char* kUserNameMessage = "Es wurde kein oder ein zu langer Benutzername angegeben.";

TEST(HostAndUser, ReadsAsPercentLdSemicolonPercentSWould) {
  const std::string fifty(50, 'n');
  struct Case {
    std::string argument;
    uint32_t hostWindow;
    std::string user;
  };
  // A number outside 1 to 2147483647 leaves hostWindow 0 but the name is still read; text that is
  // no number stops before the name.
  const Case cases[] = {
      {"123;demo", 123, "demo"},
      {" +123; \tdemo rest", 123, "demo"},      // blanks skipped as scanf does; the name ends at white space
      {"131073;M\xFCller", 131073, "M\xFCller"},  // 1252 bytes are no white space
      {"2147483647;demo", 2147483647, "demo"},
      {"7;" + fifty, 7, fifty},
      {";demo", 0, ""},
      // No host: 0, nothing readable, or no window number.
      {"0;demo", 0, "demo"},
      {"-5;demo", 0, "demo"},
      {"2147483648;demo", 0, "demo"},
      {"99999999999999999999;demo", 0, "demo"},
      {"x;demo", 0, ""},  // the number fails, so the name is not read
      {"", 0, ""},
      // The ";" must follow the number directly.
      {"12abc;demo", 12, ""},
      {"12 ;demo", 12, ""},
      {"123", 123, ""},
      {"123;", 123, ""},
      {"123;   ", 123, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const qv::HostAndUser parsed = qv::ParseHostAndUser(c.argument);
    EXPECT_EQ(parsed.hostWindow, c.hostWindow);
    EXPECT_EQ(parsed.user, c.user);
    // The message is empty exactly when a user name was taken.
    EXPECT_EQ(parsed.userMessage, c.user.empty() ? kUserNameMessage : "");
  }
}

TEST(HostAndUser, RefusesANameOver50BytesOrWithAPathSeparator) {
  // 51 bytes is one over the limit; "/" and "\" both count as separators.
  for (const std::string& name : {std::string(51, 'n'), std::string("../demo"), std::string("a/b"),
                                  std::string("..\\demo"), std::string("demo\\")}) {
    SCOPED_TRACE(name);
    const qv::HostAndUser parsed = qv::ParseHostAndUser("123;" + name);
    EXPECT_EQ(parsed.hostWindow, 123u);
    EXPECT_EQ(parsed.user, "");
    EXPECT_EQ(parsed.userMessage, kUserNameMessage);
  }
}

TEST(OrderAndFirm, SkipsTheFirstCharacterAndTakesTheFirmAfterTheLastSemicolon) {
  struct Case {
    std::string argument;
    std::string order;
    std::optional<int32_t> firm;
  };
  // The character in front of the order is skipped; leading zeros of a firm are read away, as 0042
  // gives 42.
  const Case cases[] = {
      {"A1001", "1001", std::nullopt},
      {"A1001;2", "1001", 2},
      {"A1001;0042", "1001", 42},
      {"A", "", std::nullopt},
      {"", "", std::nullopt},
      {"A;2", ";2", std::nullopt},  // a ";" right after the skipped character belongs to the order
      {"A10;01;3", "10;01", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const qv::OrderAndFirm parsed = qv::ParseOrderAndFirm(c.argument);
    EXPECT_EQ(parsed.order, c.order);
    EXPECT_EQ(parsed.firm, c.firm);
    EXPECT_EQ(parsed.firmMessage, "");
  }
}

TEST(OrderAndFirm, RefusesAFirmOfAnythingButDigitsAndPreselectsNothing) {
  // The empty firm and one past the 32-bit signed maximum fail like letters; each failure also
  // empties the order.
  for (const std::string firm : {"2a", "drop", "-2", " 2", "1 or 1=1", "", "2147483648"}) {
    SCOPED_TRACE(firm);
    const qv::OrderAndFirm parsed = qv::ParseOrderAndFirm("A1001;" + firm);
    EXPECT_EQ(parsed.order, "");
    EXPECT_EQ(parsed.firm, std::nullopt);
    EXPECT_EQ(parsed.firmMessage,
              "Die Firmennummer \"" + firm + "\" ist ung\xFCltig. Es wird kein Auftrag vorgew\xE4hlt.");
  }
  // Only the text after the last ";" is the firm, so "drop" fails and the order is dropped with
  // it.
  const qv::OrderAndFirm injected = qv::ParseOrderAndFirm("A1001;2;drop");
  EXPECT_EQ(injected.firm, std::nullopt);
  EXPECT_EQ(injected.order, "");
  EXPECT_NE(injected.firmMessage, "");
}

}  // namespace
