#include "engine/FibuKonten.h"

#include <gtest/gtest.h>

#include "base/tests/PipeTestSupport.h"
#include "engine/VormerkStore.h"

namespace {

class FibuKontenTest : public qv::test::PipeTest {
 protected:
  void TearDown() override {
    VormerkClear();
    PipeTest::TearDown();
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) texts.emplace_back(static_cast<std::string_view>(packet.text));
    return texts;
  }
};

TEST_F(FibuKontenTest, ShareOfAGroupRoundsToTheGroupsRoundedShare) {
  FibuKonten half(2, 4, false);
  EXPECT_EQ(half.Numerator(), 1);
  EXPECT_EQ(half.Denominator(), 2);
  half.Buche(10, 1, false);
  half.Buche(11, 2, false);
  half.AufAnteilUmrechnen();
  EXPECT_EQ(half.Konto(10).betrag, 1);
  EXPECT_EQ(half.Konto(11).betrag, 1);

  FibuKonten whole(3, 3, false);
  whole.Buche(10, 1, false);
  whole.Buche(11, 2, false);
  whole.Buche(-5, -12345, false);
  whole.AufAnteilUmrechnen();
  EXPECT_EQ(whole.Konto(10).betrag, 1);
  EXPECT_EQ(whole.Konto(11).betrag, 2);
  EXPECT_EQ(whole.Konto(-5).betrag, -12345);
}

TEST_F(FibuKontenTest, ShareClearsAccountsMinusOneAndMinusEightAndKeepsGroupsApart) {
  FibuKonten third(1, -3, false);
  EXPECT_EQ(third.Numerator(), -1);
  EXPECT_EQ(third.Denominator(), 3);
  FibuKonten konten(1, 3, false);
  ASSERT_TRUE(konten.SetKontoArt("ust", 20));
  EXPECT_FALSE(konten.SetKontoArt("XYZ", 21));
  EXPECT_TRUE(konten.SetKontoArt("XYZ", 0));  // ignored
  konten.Buche(-1, 500, false);
  konten.Buche(-8, 500, false);
  konten.Buche(10, 100, false);
  konten.Buche(11, 100, false);
  konten.Buche(20, 100, false);
  konten.AufAnteilUmrechnen();
  EXPECT_EQ(konten.Konto(-1).betrag, 0);
  EXPECT_EQ(konten.Konto(-8).betrag, 0);
  // Group 0: 33 + 33, share 66.67 rounds to 67, the first largest takes the cent.
  EXPECT_EQ(konten.Konto(10).betrag, 34);
  EXPECT_EQ(konten.Konto(11).betrag, 33);
  EXPECT_EQ(konten.Konto(20).betrag, 33);
}

TEST_F(FibuKontenTest, VerteilenSpreadsInProportionAndIgnoresAZeroSum) {
  FibuKonten konten(1, 1, false);
  konten.Buche(10, 100, false);
  konten.Buche(11, -100, false);
  konten.Verteilen(-340, false);
  EXPECT_EQ(konten.Konto(10).betrag, 100);
  EXPECT_EQ(konten.Konto(11).betrag, -100);

  konten.Buche(11, 300, false);  // 100 and 200
  konten.Verteilen(-100, false);
  EXPECT_EQ(konten.Konto(10).betrag, 67);
  EXPECT_EQ(konten.Konto(11).betrag, 133);
  EXPECT_EQ(konten.GetSumme(), 200);
  konten.Verteilen(50, true);
  EXPECT_EQ(konten.GetSumme(), 50);
}

TEST_F(FibuKontenTest, OverrideAccountTakesExactlyOneBooking) {
  FibuKonten konten(1, 1, false);
  konten.SetOverrideKonto(30);
  konten.Buche(10, 100, false);
  konten.Buche(10, 5, false);
  EXPECT_EQ(konten.Konto(30).betrag, 100);
  EXPECT_EQ(konten.Konto(10).betrag, 5);
  konten.Buche(10, 7, true);
  EXPECT_EQ(konten.Konto(10).betrag, 7);
}

TEST_F(FibuKontenTest, AccountOutsideTheRangeIsReportedAndBookedOnTheFallback) {
  EXPECT_TRUE(IsGueltigesQvKonto(-100));
  EXPECT_TRUE(IsGueltigesQvKonto(99));
  EXPECT_FALSE(IsGueltigesQvKonto(100));
  EXPECT_FALSE(IsGueltigesQvKonto(-101));
  FibuKonten konten(1, 1, false);
  konten.Buche(100, 250, false);
  konten.Buche(100, 250, false);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Ung\xFCltiges Quovel-Konto 100.", "Ung\xFCltiges Quovel-Konto 100."}));
  EXPECT_EQ(konten.GetSumme(), 0);
  EXPECT_EQ(konten.GetKonto(100).betrag, 500);
}

TEST_F(FibuKontenTest, ClearWhileRecordingIsRefusedAndOtherBookingsAreRecorded) {
  FibuKonten konten(1, 1, false);
  SetCurrentFibuKonten(&konten);
  VormerkStart("k");
  konten.Buche(10, 100, true);
  konten.Buche(10, 40, false);
  VormerkEnde();
  EXPECT_EQ(Errors(), (std::vector<std::string>{"CLEAR-Buchungen k\xF6nnen nicht vorgemerkt werden"}));
  EXPECT_EQ(konten.Konto(10).betrag, 0);
  VormerkAbrufen("k");
  EXPECT_EQ(konten.Konto(10).betrag, 40);
  SetCurrentFibuKonten(nullptr);
}

}  // namespace
