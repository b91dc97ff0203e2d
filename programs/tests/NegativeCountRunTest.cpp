// End to end: a count below zero in the boundary determination of the newest and the
// first edition's program. The clerk types "-3" boundary points and presses OK: a box
// names the field and the reason, the dialog stays with the focus in the field and nothing
// is billed; the corrected 3 points are stored and the calculation bills them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"

namespace negative_count_run_test {
namespace {

struct CountRun {
  const char* program;
  const char* title;
  const char* positionMenu;  // the boundary determination's menu path
  const char* positionDialog;
};

std::ostream& operator<<(std::ostream& out, const CountRun& run) { return out << run.program; }

const CountRun kRuns[] = {
    {"tarvo4", "Bremen, Dezember 2018", "Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung"},
    {"tarvo1", "Bremen, September 2008", "Ab&rechnungspunkte/Grenzfestste&llungsvermessung (12.2)",
     "12.2 Grenzfeststellungsvermessung"},
};

constexpr const char* kRefused = "Anzahl Grenzpunkte: Zahl ausserhalb des Wertebereichs";

class NegativeCountRunTest : public ::testing::TestWithParam<CountRun>, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpOffice(240)); }

  // The lines of the calculation's display that bill boundary points.
  std::vector<std::string> BilledPoints() {
    const std::string windows = Tree();
    const size_t start = windows.find("\"BEISPIELDATEN");
    EXPECT_NE(start, std::string::npos) << windows;
    std::vector<std::string> lines;
    if (start == std::string::npos) return lines;
    const std::string display = windows.substr(start, windows.find("\" (", start) - start);
    for (size_t at = display.find(" Grenzpunkte"); at != std::string::npos; at = display.find(" Grenzpunkte", at + 1)) {
      const size_t begin = display.rfind('\n', at) + 1;
      lines.push_back(display.substr(begin, display.find('\r', at) - begin));
    }
    return lines;
  }
};

TEST_P(NegativeCountRunTest, BoundaryPointsBelowZeroAreRefusedAndTheCorrectedCountIsBilled) {
  const CountRun& run = GetParam();
  StartHost(run.program);
  Started();
  WaitForMainWindow(run.title);

  ASSERT_TRUE(Auto({"menu", "active", run.positionMenu}));
  ASSERT_TRUE(Auto({"wait", "text=" + std::string(run.positionDialog), std::to_string(kWaitMs - 1000)}));
  for (const std::vector<std::string>& request :
       std::vector<std::vector<std::string>>{{"click", "id=102"}, {"type", "-3"}, {"click", "id=150"}, {"click", "id=201"}})
    ASSERT_TRUE(Auto(request));
  ASSERT_TRUE(Auto({"wait", std::string("any,text=") + kRefused, std::to_string(kWaitMs - 1000)}));
  ASSERT_TRUE(Auto({"answer", "OK"}));
  ASSERT_TRUE(Auto({"wait", std::string("any,text=") + kRefused, "gone", std::to_string(kWaitMs - 1000)}));
  EXPECT_NE(ActiveWindow().find("\"" + std::string(run.positionDialog) + "\""), std::string::npos) << ActiveWindow();
  EXPECT_TRUE(Focused(102));
  EXPECT_EQ(BilledPoints(), std::vector<std::string>{});

  for (const std::vector<std::string>& request : std::vector<std::vector<std::string>>{
           {"key", "End", "BackSpace", "BackSpace"}, {"type", "3"}, {"click", "id=201"}})
    ASSERT_TRUE(Auto(request));
  ASSERT_TRUE(Auto({"wait", "any,text=" + std::string(run.positionDialog), "gone", std::to_string(kWaitMs - 1000)}));
  // Table 1 of the demo fees: up to 4 points 380.00.
  const std::vector<std::string> billed = BilledPoints();
  ASSERT_EQ(billed.size(), 1u);
  EXPECT_TRUE(billed[0].starts_with("12.2")) << billed[0];
  EXPECT_NE(billed[0].find(" 3 Grenzpunkte"), std::string::npos) << billed[0];
  EXPECT_TRUE(billed[0].ends_with(" 380,00")) << billed[0];
}

INSTANTIATE_TEST_SUITE_P(NewestAndFirstEdition, NegativeCountRunTest, ::testing::ValuesIn(kRuns));

}  // namespace
}  // namespace negative_count_run_test
