// End to end in the newest and the first edition's program: numbers below zero where the
// clerk types hours or costs. "-3" hours in the time billing and in the hours dialog, and
// "-100" kilometre costs in the main form, are refused with a box that names the field; the
// focus stays in the field with the refused text selected, so "2" typed next gives 2 (not
// "-32"); nothing below zero is stored or billed, and what was typed instead is. A refused
// cell put back by Escape shows, and bills, the value in force.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"

namespace below_zero_run_test {
namespace {

struct BelowZeroRun {
  const char* program;
  const char* title;
};

std::ostream& operator<<(std::ostream& out, const BelowZeroRun& run) { return out << run.program; }

const BelowZeroRun kRuns[] = {
    {"tarvo4", "Bremen, Dezember 2018"},
    {"tarvo1", "Bremen, September 2008"},
};

constexpr const char* kHoursRefused = "Stunden: Zahl ausserhalb des Wertebereichs";
constexpr const char* kKmKostenRefused = "Kilometerkosten: Zahl ausserhalb des Wertebereichs";
constexpr const char* kTimeBilling = "Zeitabrechnung [Block 1]";
// Points of the time billing's table (id=140): row headers 40 pixels wide, then the columns
// code 80, name 240, hours 100 and rate 100, rows 20 high below the header row.
const std::vector<std::string> kFirstGroupsHours = {"click", "id=140", "410", "30"};
const std::vector<std::string> kSecondGroupsName = {"click", "id=140", "240", "50"};  // read-only

class BelowZeroRunTest : public ::testing::TestWithParam<BelowZeroRun>, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpOffice(300));
    StartHost(GetParam().program);
    Started();
    WaitForMainWindow(GetParam().title);
  }

  // The lines of the calculation's display window that begin with the text, their blanks
  // folded ("DIPL 2,00 h zu 96,00 EUR/h 192,00").
  std::vector<std::string> DisplayLines(const std::string& start) {
    std::istringstream lines(Tree());
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string folded;
      for (std::string word; words >> word;) folded += (folded.empty() ? "" : " ") + word;
      if (folded.starts_with(start)) found.push_back(folded);
    }
    return found;
  }

  // In the first group's hours cell, entered by a double click, "-3" and Tab are refused
  // with the box, the focus stays there with "-3" selected, and "2" typed then is the cell's
  // text.
  void HoursBelowZeroAreRefusedAndTheNextTypingReplacesThem() {
    ASSERT_TRUE(Auto({"click", "id=143", "double"}));
    ASSERT_TRUE(Focused(143)) << Focus();
    ASSERT_TRUE(Auto({"type", "-3"}));
    ASSERT_TRUE(Auto({"key", "Tab"}));
    EXPECT_EQ(AnswerBox(), kHoursRefused);
    EXPECT_EQ(AnswerBox(), "") << "one box";
    ASSERT_TRUE(Focused(143)) << Focus();
    // The refused text is selected: what is typed next replaces it.
    ASSERT_TRUE(Auto({"type", "-4"}));
    EXPECT_EQ(QuotedText(Focus()), "-4");
    // OK does not take the refused hours either.
    ASSERT_TRUE(Auto({"click", "id=201"}));
    EXPECT_EQ(AnswerBox(), kHoursRefused);
    ASSERT_TRUE(Focused(143)) << Focus();
    EXPECT_EQ(QuotedText(Focus()), "-4");
    ASSERT_TRUE(Auto({"type", "2"}));
    EXPECT_EQ(QuotedText(Focus()), "2");
    ASSERT_TRUE(Auto({"key", "Tab"}));
    EXPECT_EQ(AnswerBox(), "");
  }
};

// Time billing: the first group's "-3" hours are refused and its 2 hours taken. A refused
// "3-" then, put back by Escape, shows the 2.00 in force; a click on the second group's name
// leaves no edit open, and a click back selects the 2.00, so "1" typed is the 1 hour billed.
TEST_P(BelowZeroRunTest, HoursBelowZeroInTheTimeBillingAreRefusedAndNoneAreBilled) {
  OpenDialog("Ab&rechnungspunkte/&Zeitabrechnung", kTimeBilling);
  HoursBelowZeroAreRefusedAndTheNextTypingReplacesThem();
  ASSERT_TRUE(Auto(kFirstGroupsHours));
  ASSERT_TRUE(Auto({"type", "3-"}));
  ASSERT_TRUE(Auto({"key", "Tab"}));
  EXPECT_EQ(AnswerBox(), "Stunden: Keine Festkommazahl");
  ASSERT_TRUE(Auto({"key", "Escape"}));
  EXPECT_EQ(TextOf("id=143"), "2.00");
  ASSERT_TRUE(Auto(kSecondGroupsName));
  EXPECT_TRUE(Focused(140)) << Focus();
  ASSERT_TRUE(Auto(kFirstGroupsHours));
  ASSERT_TRUE(Focused(143)) << Focus();
  ASSERT_TRUE(Auto({"type", "1"}));
  EXPECT_EQ(QuotedText(Focus()), "1");
  ASSERT_TRUE(Auto({"click", "id=201"}));
  WaitGone(kTimeBilling);
  // The first group, DIPL, at 96.00 an hour in every edition's demo files: 1 x 96.00 = 96.00.
  EXPECT_EQ(DisplayLines("DIPL "), std::vector<std::string>{"DIPL 1,00 h zu 96,00 EUR/h 96,00"});
}

// The hours dialog: "-3" hours are refused and never stored; the 2 hours stored instead
// are what it shows when opened again.
TEST_P(BelowZeroRunTest, HoursBelowZeroInTheHoursDialogAreRefusedAndNoneAreStored) {
  OpenDialog("Ab&rechnungspunkte/&Stunden", "Stunden");
  HoursBelowZeroAreRefusedAndTheNextTypingReplacesThem();
  ASSERT_TRUE(Auto({"click", "id=201"}));
  WaitGone("Stunden");
  OpenDialog("Ab&rechnungspunkte/&Stunden", "Stunden");
  EXPECT_EQ(TextOf("id=143"), "2.00");
  ASSERT_TRUE(Auto({"click", "id=207"}));
  WaitGone("Stunden");
}

// The main form: "-100" kilometre costs are refused, and the display bills no travel costs,
// as before; 5 typed over the selected "-100" are billed as the travel costs: 5.00 + no
// travel costs of the groups.
TEST_P(BelowZeroRunTest, KilometreCostsBelowZeroAreRefusedAndNoNegativeTravelCostsAreBilled) {
  ASSERT_EQ(DisplayLines("Reisekosten,"), std::vector<std::string>{});
  ASSERT_TRUE(Auto({"click", "id=112"}));
  std::vector<std::string> erase = {"key", "End"};
  erase.insert(erase.end(), TextOf("id=112").size(), "BackSpace");
  ASSERT_TRUE(Auto(erase));
  ASSERT_TRUE(Auto({"type", "-100"}));
  ASSERT_TRUE(Auto({"key", "Tab"}));
  EXPECT_EQ(AnswerBox(), kKmKostenRefused);
  EXPECT_EQ(AnswerBox(), "") << "one box";
  ASSERT_TRUE(Focused(112)) << Focus();
  EXPECT_EQ(DisplayLines("Reisekosten,"), std::vector<std::string>{});

  ASSERT_TRUE(Auto({"type", "5"}));
  EXPECT_EQ(TextOf("id=112"), "5");
  ASSERT_TRUE(Auto({"key", "Tab"}));
  EXPECT_EQ(AnswerBox(), "");
  EXPECT_EQ(DisplayLines("Reisekosten,"), std::vector<std::string>{"Reisekosten, 0 Fahrten je km 2,00 EUR 5,00"});
}

INSTANTIATE_TEST_SUITE_P(NewestAndFirstEdition, BelowZeroRunTest, ::testing::ValuesIn(kRuns));

}  // namespace
}  // namespace below_zero_run_test
