// End to end: an order number typed into the main form's order field, in the newest and
// the first edition's program. "1002", typed and left with Tab, loads order 1002 of the
// demo office as a choice from the field's list does: its object, and its calculation in
// the display (its own incidental cost, travel of 30,00). A number no order has gives one
// message, order 1002 stays and its number comes back into the field, and the close box
// (tarvo4) or Datei > Beenden (tarvo1) then ends the program.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"

namespace order_number_run_test {
namespace {

struct OrderRun {
  const char* program;
  const char* title;
  bool closeBox;  // else the menu's exit
};

std::ostream& operator<<(std::ostream& out, const OrderRun& run) { return out << run.program; }

const OrderRun kRuns[] = {
    {"tarvo4", "Bremen, Dezember 2018", true},
    {"tarvo1", "Bremen, September 2008", false},
};

class OrderNumberRunTest : public ::testing::TestWithParam<OrderRun>, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpOffice(240)); }

  // Replaces the order field's text by the typed one and leaves the field with Tab.
  void TypeOrder(const std::string& typed) {
    ASSERT_TRUE(Auto({"click", "id=101"}));
    std::vector<std::string> keys = {"key", "End"};
    keys.insert(keys.end(), TextOf("id=101").size() + 1, "BackSpace");
    ASSERT_TRUE(Auto(keys));
    ASSERT_TRUE(Auto({"type", typed}));
    ASSERT_TRUE(Auto({"key", "Tab"}));
  }
  // The calculation's display with its blanks folded ("5.4 Fahrtkosten 30,00").
  std::string Display() {
    const std::string windows = Tree();
    const size_t start = windows.find("\"BEISPIELDATEN");
    EXPECT_NE(start, std::string::npos) << windows;
    if (start == std::string::npos) return {};
    std::istringstream words(windows.substr(start, windows.find("\" (", start) - start));
    std::string folded;
    for (std::string word; words >> word;) folded += (folded.empty() ? "" : " ") + word;
    return folded;
  }
};

TEST_P(OrderNumberRunTest, ATypedNumberLoadsItsOrderAndAnUnknownOneGivesOneMessageAndTheOrderInForceStays) {
  const OrderRun& run = GetParam();
  StartHost(run.program);
  const Program program = Started();
  WaitForMainWindow(run.title);
  ASSERT_NE(Display().find(" Lichtpausen "), std::string::npos);  // order 1001's

  TypeOrder("1002");
  EXPECT_EQ(AnswerBox(), "");
  EXPECT_EQ(TextOf("id=101"), "1002");
  EXPECT_TRUE(TextOf("id=102").starts_with("Grenzfeststellung Parzelle 7 / ")) << TextOf("id=102");
  const std::string display = Display();
  EXPECT_NE(display.find(" 5.4 Fahrtkosten 30,00 "), std::string::npos) << display;
  EXPECT_EQ(display.find(" Lichtpausen "), std::string::npos) << display;

  TypeOrder("4711");
  EXPECT_EQ(AnswerBox(), "Auftrag nicht vorhanden");
  EXPECT_EQ(AnswerBox(), "") << "one message";
  EXPECT_EQ(TextOf("id=101"), "1002");
  EXPECT_TRUE(TextOf("id=102").starts_with("Grenzfeststellung Parzelle 7 / ")) << TextOf("id=102");
  EXPECT_EQ(Display(), display);

  if (run.closeBox) {
    ASSERT_TRUE(Auto({"close", program.window}));
  } else {
    ASSERT_TRUE(Auto({"menu", program.window, "&Datei/&Beenden"}));
  }
  const std::string ended = Host().WaitFor(qv::test::SpawnedProcess::Out, "pid=" + program.pid + " ended: ", kWaitMs);
  EXPECT_NE(ended.find("exit=0 1586=yes"), std::string::npos) << ended;
  Host().CloseInput();
  EXPECT_EQ(Host().Wait(kWaitMs), 0);
}

INSTANTIATE_TEST_SUITE_P(NewestAndFirstEdition, OrderNumberRunTest, ::testing::ValuesIn(kRuns));

}  // namespace
}  // namespace order_number_run_test
