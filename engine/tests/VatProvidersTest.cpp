/*
 * Tests the VAT script providers (UST, UST_NACH, VZA_EINZEL, VZA_ALL), the payment split and the
 * collecting of credited chains. The fixture writes an installation INI, loads its GLOBAL section,
 * sets a VAT choice of 1900 of the normal kind and installs a FibuKonten. Each test calls a
 * provider and then reads its results from script variables by letter. TearDown clears every
 * global that SetUp or a test set, so no state carries over into the next test.
 */
#include "engine/VatProviders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/AnsatzKopf.h"
#include "engine/DocumentJob.h"
#include "engine/FibuKonten.h"
#include "engine/ScriptVariable.h"
#include "engine/VzaRecord.h"
#include "engine/tests/EngineTestSupport.h"

namespace {

using qv::test::EngineTest;

class VatProvidersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    // LoadInstallationSection reads this file from install/ below the program directory, so the
    // directory must exist and the file must be written before the load.
    qv::test::WriteBytes(program.Path("install/QVHB1218.INI"),
                         "[GLOBAL]\r\nVEA=J\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    InitScriptVariables();
    // The rate is given in hundredths: 1900 reads back as 19.00 in 'p'.
    SetUstChoice({[] { return 1900; }, [] { return kUstKindNormal; }, {}});
    SetCurrentFibuKonten(&konten);
  }
  void TearDown() override {
    GetVzaListe().clear();
    SetCurrentFibuKonten(nullptr);
    SetDocumentJob(nullptr);
    SetUstChoice({});
    FreeScriptVariables();
    EngineTest::TearDown();
  }
  // Record sets ust to 19 % of the net amount with integer division, so a net of 10000 gives 1900.
  // It sets nummer to ten times the id, so id 1 reads back as "10".
  static CVzaRecord Record(int32_t id, int64_t netto, int32_t angerechnetIn = 0) {
    CVzaRecord record;
    record.rechnungId = id;
    record.nummer = id * 10;
    record.forderung = netto;
    record.ust = netto * 19 / 100;
    record.angerechnetIn = angerechnetIn;
    record.vorgangsart = 3;
    return record;
  }

  qv::test::TempDir program;
  FibuKonten konten{1, 1, false};
};

TEST_F(VatProvidersTest, VatChoiceZeroGivesNoRateAndChoiceOneTheChosenRate) {
  // With choice 0, UST still succeeds, but 'p' is 0 and the account 'k' is -1.
  SetKopfUstArt(0);
  EXPECT_TRUE(UST(0));
  EXPECT_EQ(GetScriptNumber('p'), 0);
  EXPECT_EQ(GetScriptNumber('k'), -1);
  EXPECT_TRUE(konten.HasUstPosition());

  SetKopfUstArt(1);
  // Only index 0 is offered, so UST(1) answers false.
  EXPECT_FALSE(UST(1));
  // VAT is charged on the accounts of group 0: not on disbursements free of VAT.
  ASSERT_TRUE(konten.SetKontoArt("AUSF", -7));
  konten.Buche(1, 10000, false);
  konten.Buche(-7, 500, false);
  EXPECT_TRUE(UST(0));
  EXPECT_NEAR(GetScriptNumber('p'), 19.00, 1e-9);
  // 'w' counts the 10000 booked on account 1 (100.00) but not the 500 on the account marked -7.
  EXPECT_NEAR(GetScriptNumber('w'), 100.00, 1e-9);
  // The reduced kind (the header's choice 2) books its VAT on account -8.
  SetUstChoice({[] { return 700; }, [] { return UstKindOfKopf(2); }, {}});
  EXPECT_TRUE(UST(0));
  EXPECT_EQ(GetScriptNumber('k'), -8);
  SetUstChoice({[] { return 1900; }, [] { return UstKindOfKopf(1); }, {}});

  // For this job UST gives no rate, while UST_NACH still gives the 19.00.
  DocumentJob deliveryNote{5, false};
  SetDocumentJob(&deliveryNote);
  EXPECT_TRUE(UST(0));
  EXPECT_EQ(GetScriptNumber('p'), 0);
  EXPECT_TRUE(UST_NACH(0));
  EXPECT_NEAR(GetScriptNumber('p'), 19.00, 1e-9);
}

TEST_F(VatProvidersTest, UstNachComputesTheVatOfLargeNetAmountsWithoutOverflow) {
  SetKopfUstArt(1);
  GetVzaListe() = {Record(1, 10000)};
  ASSERT_TRUE(UST_NACH(0));
  // A net of 10000 gives VAT of 10000 * 19 / 100 = 1900, read as -19.00 because the prepayment is
  // deducted.
  EXPECT_NEAR(GetScriptNumber('u'), -19.00, 1e-9);
  EXPECT_NEAR(GetScriptNumber('s'), -100.00, 1e-9);
  // A net of 2000000 gives 380000, that is -3800.00. UST_NACH(1) is false because the list has a
  // single record.
  GetVzaListe() = {Record(1, 2000000)};
  ASSERT_TRUE(UST_NACH(0));
  EXPECT_NEAR(GetScriptNumber('u'), -3800.00, 1e-9);
  EXPECT_FALSE(UST_NACH(1));
}

TEST_F(VatProvidersTest, AZeroClaimedAmountMakesThePaymentAllNet) {
  CVzaRecord record;
  // With no claimed amount, the payment -5000 becomes 5000 net with its sign turned. A payment of
  // -11900 against a claim of 10000 + 1900 splits exactly back into those parts.
  SplitPayment(record, -5000);
  EXPECT_EQ(record.zahlNetto, 5000);
  EXPECT_EQ(record.zahlUst, 0);
  record.forderung = 10000;
  record.ust = 1900;
  SplitPayment(record, -11900);
  EXPECT_EQ(record.zahlNetto, 10000);
  EXPECT_EQ(record.zahlUst, 1900);
}

TEST_F(VatProvidersTest, CreditedChainsAreCollectedAndEachChosenPrepaymentRunsOnce) {
  // B was credited into A, C into B.
  std::vector<CVzaRecord> credited = {Record(3, 300, 2), Record(2, 200, 1)};
  std::vector<CVzaRecord> list = {Record(1, 100)};
  // The credited list is given as C then B, but the chain is appended in order: B, credited into
  // A, then C, credited into B.
  EXPECT_EQ(CollectVzaRecords(credited, list), 0);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].rechnungId, 1);
  EXPECT_EQ(list[1].rechnungId, 2);
  EXPECT_EQ(list[2].rechnungId, 3);

  GetVzaListe() = list;
  int runs = 0;
  // VZA_EINZEL answers true for each index below the list size.
  for (int index = 0; VZA_EINZEL(index); ++index) ++runs;
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(VZA_ALL(5));
  // 's' is the sum of the three nets (100 + 200 + 300 cents) as a deducted amount: -6.00.
  EXPECT_NEAR(GetScriptNumber('s'), -6.00, 1e-9);
  VZA_EINZEL(0);
  // 'n' gives nummer as text: record 1 has 10.
  EXPECT_EQ(GetScriptValue('n').text, "10");
  EXPECT_EQ(GetScriptNumber('a'), 3);
}

}  // namespace
