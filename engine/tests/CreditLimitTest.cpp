/*
 * Checks the credit limit lookups against a small seeded database. Each test reads an address's
 * limit in cents, asks whether a further amount still fits beside what the address owes on
 * finished procedures, and reads the name that the credit question shows.
 */
#include "engine/CreditLimit.h"

#include <gtest/gtest.h>

#include "engine/tests/EngineTestSupport.h"

namespace {

using qv::test::EngineTest;

// Address 50 has a limit of 500.00 and owes 300.00 on a finished procedure; an unfinished
// one, a delivery note and the document's own number do not count.
class CreditLimitTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Run(R"(INSERT INTO QVAdresse (ID, Vorname, Nachname, Firma, Kreditrahmen)
           VALUES (50, 'Erika', 'Muster', NULL, 500), (51, NULL, NULL, 'Vermessung Nord', NULL),
                  (52, NULL, NULL, NULL, 0))");
    Run(R"(INSERT INTO QVVorgang (ID, "#Vorgangsart", Ende, Korrespondenznr, "#Adresse")
           VALUES (1, 1, '2024-01-31', 7001, 50), (2, 1, NULL, 7002, 50), (3, 5, '2024-01-31', 7003, 50),
                  (4, 1, '2024-01-31', 7004, 50))");
    Run(R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang") VALUES (11, 7001, 1), (12, 7002, 2), (13, 7003, 3),
           (14, 7004, 4))");
    Run(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag)
           VALUES (11, 1, 300), (12, 1, 1000), (13, 1, 1000), (14, 1, 40))");
  }
};

TEST_F(CreditLimitTest, TheLimitCountsFinishedProceduresAndSkipsConfirmationsAndUnlimitedBearers) {
  // The stored 500 comes back as 50000 cents, while a NULL limit or a missing address gives 0.
  EXPECT_EQ(GetCreditLimit(50), 50000);
  EXPECT_EQ(GetCreditLimit(51), 0);
  EXPECT_EQ(GetCreditLimit(99), 0);

  // Owed 300.00 (+ 40.00 unless that invoice is the document's own number).
  EXPECT_TRUE(CheckCreditLimit(0, 50, 7004, 20000));
  EXPECT_FALSE(CheckCreditLimit(0, 50, 7004, 20001));
  // Without an own number 340.00 is owed, so 200.00 overshoots while 160.00 reaches exactly
  // 500.00.
  EXPECT_FALSE(CheckCreditLimit(0, 50, 0, 20000));
  EXPECT_TRUE(CheckCreditLimit(0, 50, 0, 16000));
  // Kind 4, a NULL limit (51) and a limit of 0 (52) each pass any amount.
  EXPECT_TRUE(CheckCreditLimit(4, 50, 0, 1000000));
  EXPECT_TRUE(CheckCreditLimit(0, 51, 0, 1000000));
  EXPECT_TRUE(CheckCreditLimit(0, 52, 0, 1000000));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(CreditLimitTest, TheQuestionNamesTheBearerByTheAddressLayout) {
  EXPECT_EQ(std::string_view(GetKreditrahmenName(50)), "Erika Muster");
  EXPECT_EQ(std::string_view(GetKreditrahmenName(51)), "Vermessung Nord");

  // Once Vorname is gone and Name1 exists, the name comes from Name1 instead of first and last
  // name.
  Run("ALTER TABLE QVAdresse ADD COLUMN Name1 TEXT");
  Run("ALTER TABLE QVAdresse DROP COLUMN Vorname");
  Run("UPDATE QVAdresse SET Name1 = 'Muster & Sohn' WHERE ID = 50");
  EXPECT_EQ(std::string_view(GetKreditrahmenName(50)), "Muster & Sohn");
}

}  // namespace
