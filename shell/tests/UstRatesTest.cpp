/*
 * Checks how a VAT rate is chosen from the four QVParameter rows, which hold a new and an old rate
 * for the normal and the reduced kind. ChooseUstSatz takes an answer (0 new, 1 old, -1 ask) and a
 * kind (0 normal, 1 reduced), and returns true when the old rate was taken. The question callback
 * receives the new and old rate; its answer of -1 leaves the earlier choice in place. Rates are
 * read once and cached, so ForgetUstRatesForTests runs in SetUp and TearDown to give each test a
 * fresh read.
 */
#include "shell/UstRates.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/VatProviders.h"
#include "engine/tests/EngineTestSupport.h"

namespace qv::test {
namespace {

class UstRatesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Run(R"(INSERT INTO QVParameter (Name, Wert) VALUES ('Umsatzsteuer', '1900'), ('UmsatzsteuerNiedrig', '700'),
           ('UmsatzsteuerAlt', '1600'), ('UmsatzsteuerAltNiedrig', '500'))");
    ForgetUstRatesForTests();
    // Each question takes the next entry of answers; answers.at throws when there are more
    // questions than answers, so tests that leave answers empty fail on any question.
    SetUstQuestion([this](int32_t newRate, int32_t oldRate) {
      asked.push_back({newRate, oldRate});
      return answers.at(asked.size() - 1);
    });
  }
  void TearDown() override {
    // Removing the callback and the cache keeps this test's answers and rates from reaching later
    // tests.
    SetUstQuestion(nullptr);
    ForgetUstRatesForTests();
    EngineTest::TearDown();
  }

  std::vector<std::pair<int32_t, int32_t>> asked;
  std::vector<int> answers;
};

TEST_F(UstRatesTest, GivenAnswersTakeTheRateOfTheKind) {
  EXPECT_FALSE(ChooseUstSatz(0, 0));
  EXPECT_EQ(GetChosenUstSatz(), 1900);
  // Old rate and reduced kind give 500, and the result true marks an old rate.
  EXPECT_TRUE(ChooseUstSatz(1, 1));
  EXPECT_EQ(GetChosenUstSatz(), 500);
  EXPECT_FALSE(ChooseUstSatz(0, 1));
  EXPECT_EQ(GetChosenUstKind(), 1);
  EXPECT_EQ(GetChosenUstSatz(), 700);
  EXPECT_TRUE(asked.empty());
}

TEST_F(UstRatesTest, KindWithoutOldRateAsksNothingAndKeepsTheRate) {
  Run("UPDATE QVParameter SET Wert = '0' WHERE Name = 'UmsatzsteuerAltNiedrig'");
  ChooseUstSatz(0, 0);
  // The reduced kind's old rate is 0, so there is nothing to ask and the earlier choice of 1900
  // stays.
  EXPECT_FALSE(ChooseUstSatz(-1, 1));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(GetChosenUstSatz(), 1900);
}

TEST_F(UstRatesTest, QuestionChoosesNewOldOrNothing) {
  answers = {0, 1, -1};
  EXPECT_FALSE(ChooseUstSatz(-1, 0));
  EXPECT_EQ(GetChosenUstSatz(), 1900);
  EXPECT_TRUE(ChooseUstSatz(-1, 0));
  EXPECT_EQ(GetChosenUstSatz(), 1600);
  // Answer -1 keeps the previous choice of 1600 and returns false.
  EXPECT_FALSE(ChooseUstSatz(-1, 0));
  EXPECT_EQ(GetChosenUstSatz(), 1600);
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>(3, {1900, 1600})));
}

TEST_F(UstRatesTest, RatesAreReadOnceAndAMissingRowReadsZero) {
  Run("DELETE FROM QVParameter WHERE Name = 'UmsatzsteuerNiedrig'");
  EXPECT_EQ(ReadQvParameter("UmsatzsteuerNiedrig"), 0);
  EXPECT_EQ(ReadQvParameter("Umsatzsteuer"), 1900);
  ChooseUstSatz(0, 1);
  EXPECT_EQ(GetChosenUstSatz(), 0);
  // The cache was filled above, so the changed value of 2000 is not seen and 1900 stays.
  Run("UPDATE QVParameter SET Wert = '2000' WHERE Name = 'Umsatzsteuer'");
  ChooseUstSatz(0, 0);
  EXPECT_EQ(GetChosenUstSatz(), 1900);
}

TEST_F(UstRatesTest, EngineSharesTheKindsAndAsksForTheHeadersKind) {
  InstallUstChoice();
  answers = {1};
  // Header kind 2 is expected to map to the reduced kind, so the engine's question carries 700 and
  // 500.
  SetKopfUstArt(2);
  EXPECT_TRUE(::ChooseUstSatz());
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{700, 500}}));
  EXPECT_EQ(::GetUstKind(), kUstKindReduced);
  EXPECT_EQ(::GetUstSatz(), 500);
  // The choice by kind takes its answer without asking.
  EXPECT_FALSE(ChooseUstSatzOfKind(0, kUstKindNormal));
  EXPECT_EQ(::GetUstKind(), kUstKindNormal);
  EXPECT_EQ(::GetUstSatz(), 1900);
  EXPECT_EQ(asked.size(), 1u);
  // Clearing both engine hooks keeps this test's choice out of later tests.
  SetUstChoice({});
  SetUstKindChoice({});
}

}  // namespace
}  // namespace qv::test
