/*
 * Tests FibuKonten: booking per account, converting all accounts to one bearer's share, spreading
 * a rounding amount, the 32-bit limit of an account, and recording bookings for later replay. A
 * share is built from a numerator, a denominator and, optionally, the shares of earlier bearers.
 * BearerPart gives one bearer's cent part of an amount so that the parts of all bearers add up.
 * Recording goes through the Vormerk functions and needs the accounts registered with
 * SetCurrentFibuKonten, which each test resets to null when it is done.
 */
#include "engine/FibuKonten.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "engine/RunError.h"
#include "engine/VormerkStore.h"

namespace {

class FibuKontenTest : public qv::test::PipeTest {
 protected:
  // Recordings live in a store outside any one FibuKonten, so they are cleared before the base
  // fixture ends and cannot replay into a later test.
  void TearDown() override {
    VormerkClear();
    PipeTest::TearDown();
  }
  // Collects the texts of the error messages the message box received, in order, and leaves out
  // messages of every other kind.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) texts.emplace_back(static_cast<std::string_view>(packet.text));
    return texts;
  }
};

TEST_F(FibuKontenTest, ShareOfAGroupRoundsToTheGroupsRoundedShare) {
  // A share of 2/4 is kept reduced as 1/2. Halving 1 and 2 gives 0.5 and 1, together 1.5, which
  // rounds to 2, so both accounts end at 1 and the group keeps its rounded share.
  FibuKonten half(2, 4, false);
  EXPECT_EQ(half.Numerator(), 1);
  EXPECT_EQ(half.Denominator(), 2);
  half.Buche(10, 1, false);
  half.Buche(11, 2, false);
  half.AufAnteilUmrechnen();
  EXPECT_EQ(half.Konto(10).betrag, 1);
  EXPECT_EQ(half.Konto(11).betrag, 1);

  // A whole share (3/3) leaves every amount as booked, including a negative amount on a negative
  // account.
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
  // A negative denominator moves its sign to the numerator and leaves the denominator positive.
  FibuKonten third(1, -3, false);
  EXPECT_EQ(third.Numerator(), -1);
  EXPECT_EQ(third.Denominator(), 3);
  FibuKonten konten(1, 3, false);
  ASSERT_TRUE(konten.SetKontoArt("ust", 20));
  // SetKontoArt answers false for an unknown kind name on a nonzero account.
  EXPECT_FALSE(konten.SetKontoArt("XYZ", 21));
  EXPECT_TRUE(konten.SetKontoArt("XYZ", 0));  // ignored
  konten.Buche(-1, 500, false);
  konten.Buche(-8, 500, false);
  konten.Buche(10, 100, false);
  konten.Buche(11, 100, false);
  konten.Buche(20, 100, false);
  // After conversion, accounts -1 and -8 hold nothing, whatever was booked on them. Account 20 is
  // a third of 100, 33.33, which rounds to 33.
  konten.AufAnteilUmrechnen();
  EXPECT_EQ(konten.Konto(-1).betrag, 0);
  EXPECT_EQ(konten.Konto(-8).betrag, 0);
  // Group 0: 33 + 33, share 66.67 rounds to 67, the first largest takes the cent.
  EXPECT_EQ(konten.Konto(10).betrag, 34);
  EXPECT_EQ(konten.Konto(11).betrag, 33);
  EXPECT_EQ(konten.Konto(20).betrag, 33);
}

// Each bearer's part of an amount, the bearers taken in order.
std::vector<int64_t> Parts(int64_t amount, const std::vector<int64_t>& shares) {
  // The sum of the shares is the denominator of every part, and before carries the shares of the
  // bearers already handled.
  const int64_t total = std::accumulate(shares.begin(), shares.end(), int64_t{0});
  std::vector<int64_t> parts;
  int64_t before = 0;
  for (const int64_t share : shares) {
    // BearerPart rounds the amount at the running total that includes this share and subtracts the
    // rounded value at the total before it, so the parts telescope to exactly the amount.
    parts.push_back(BearerPart(amount, before, share, total));
    before += share;
  }
  return parts;
}

TEST_F(FibuKontenTest, ABearersPartIsItsShareRoundedAtTheRunningTotalSoThePartsAddUp) {
  const struct {
    int64_t amount;
    std::vector<int64_t> shares;
    std::vector<int64_t> parts;
  } cases[] = {
      // 800.75 by 5/3/2: 400.375 rounds to 400.38, 640.60 - 400.38, 800.75 - 640.60.
      {80075, {5, 3, 2}, {40038, 24022, 16015}},
      {-80075, {5, 3, 2}, {-40038, -24022, -16015}},
      // 2,819.11 by thirds: 939.70(3), 1879.40(7) rounds up, the rest.
      {281911, {1, 1, 1}, {93970, 93971, 93970}},
      // One cent over seven: the bearer where the running total passes a half.
      {1, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 0, 0, 0}},
      {4369834, {3, 1}, {3277376, 1092458}},
      {0, {3, 1}, {0, 0}},
  };
  // The row 4369834 by 3/1 shows a half cent rounding up: 3277375.5 becomes 3277376, and the last
  // bearer gets the rest, 1092458. The negative row shows halves rounding away from zero, -40037.5
  // to -40038.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(Parts(c.amount, c.shares), c.parts);
  }
  // 1300 shares of 20,000.00: 64-bit sums; a cent of 1300 bearers goes to one of them.
  const std::vector<int64_t> parts = Parts(1, std::vector<int64_t>(1300, 2000000));
  EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), int64_t{0}), 1);
  // Bearer 649 is the first whose running total, 650 of 1300, reaches exactly one half, and a half
  // rounds up, so it takes the cent.
  EXPECT_EQ(parts[649], 1);
  // A total of zero shares yields a part of zero.
  EXPECT_EQ(BearerPart(500, 0, 1, 0), 0);
}

TEST_F(FibuKontenTest, EveryAccountAndEveryGroupAddsUpOverTheBearersOfASplit) {
  // Group 0: 100.01, 3.33, 0.07; group 1: 49.99 on -7, 0.01 on 5.
  const std::vector<std::pair<int32_t, int32_t>> booked = {{1, 10001}, {2, 333}, {3, 7}, {-7, 4999}, {5, 1}};
  const std::vector<int64_t> shares = {5, 3, 2};
  std::vector<std::vector<int32_t>> amounts;  // per bearer, in the order booked
  int64_t before = 0;
  for (const int64_t share : shares) {
    // Each bearer gets its own FibuKonten built from its share, the total of 10 and the shares
    // before it, so the three convert the same bookings to parts that add up.
    FibuKonten konten(share, 10, false, before);
    ASSERT_TRUE(konten.SetKontoArt("AUSF", -7));
    ASSERT_TRUE(konten.SetKontoArt("MAHN", 5));
    for (const auto& [account, amount] : booked) konten.Buche(account, amount, false);
    // The conversion empties account -1, so afterwards GetSumme holds only the two groups' parts.
    konten.Buche(-1, 1900, false);
    konten.AufAnteilUmrechnen();
    EXPECT_EQ(konten.Konto(-1).betrag, 0);
    // Each group is the group's own part, within a cent of its exact share.
    EXPECT_EQ(konten.GetUstBasis(), BearerPart(10001 + 333 + 7, before, share, 10));
    EXPECT_EQ(konten.GetSumme() - konten.GetUstBasis(), BearerPart(4999 + 1, before, share, 10));
    before += share;
    amounts.emplace_back();
    for (const auto& [account, amount] : booked) amounts.back().push_back(konten.Konto(account).betrag);
  }
  // For each account, the three bearers' parts must add back to the booked amount, so no cent that
  // a group hands back is lost.
  for (size_t a = 0; a < booked.size(); ++a) {
    SCOPED_TRACE(booked[a].first);
    EXPECT_EQ(amounts[0][a] + amounts[1][a] + amounts[2][a], booked[a].second);
  }
  // Half of each: 5000.5, 166.5, 3.5 round to 5001, 167, 4 (5172), the group's 5170.5 to
  // 5171, so account 1 gives a cent back; 2499.5 and 0.5 give 2500 and 1 against 2500.
  EXPECT_EQ(amounts[0], (std::vector<int32_t>{5000, 167, 4, 2499, 1}));

  // Share 2, total 4 and shares-before 6 are all divided by their common factor 2, giving 1/2 with
  // 3 shares before.
  FibuKonten reduced(2, 4, false, 6);
  EXPECT_EQ(reduced.Numerator(), 1);
  EXPECT_EQ(reduced.Denominator(), 2);
  EXPECT_EQ(reduced.SharesBefore(), 3);
}

TEST_F(FibuKontenTest, RoundingIsSpreadOverRevenueAccountsOnlyNeverOverVatOrDeductions) {
  // Spreading -340 over revenue accounts 1 and 3 in their 3:1 ratio gives -255 and -85, so 30000
  // becomes 29745 and 10000 becomes 9915. The VAT account and the accounts of kinds VNAN and VUST
  // keep their amounts.
  FibuKonten konten(1, 1, false);
  ASSERT_TRUE(konten.SetKontoArt("VNAN", -2));
  ASSERT_TRUE(konten.SetKontoArt("VUST", -3));
  konten.Buche(1, 30000, false);
  konten.Buche(3, 10000, false);
  konten.Buche(-1, 7600, false);  // VAT without revenue kinds
  konten.Buche(-2, -20000, false);
  konten.Buche(-3, -3800, false);
  konten.Verteilen(-340, false);
  EXPECT_EQ(konten.Konto(1).betrag, 29745);
  EXPECT_EQ(konten.Konto(3).betrag, 9915);
  EXPECT_EQ(konten.Konto(-1).betrag, 7600);
  EXPECT_EQ(konten.Konto(-2).betrag, -20000);
  EXPECT_EQ(konten.Konto(-3).betrag, -3800);
  EXPECT_EQ(konten.GetSumme(), 30000 + 10000 + 7600 - 20000 - 3800 - 340);
}

TEST_F(FibuKontenTest, AnAmountAnAccountCannotHoldIsARunErrorThatSaysSo) {
  FibuKonten konten(1, 1, false);
  // Account 1 starts at the largest 32-bit value, so one more cent on it cannot fit.
  konten.Buche(1, 2147483647, false);
  konten.Buche(2, 2000000000, false);
  EXPECT_EQ(konten.GetSumme(), 4147483647);  // the sum of the accounts does not wrap
  const char* tooLarge =
      "Konto 1: 21474836.48 \x80 ist zu gro\xDF f\xFCr ein Konto der Buchhaltung (h\xF6" "chstens 21474836.47 \x80)";
  try {
    // The refused booking throws without changing the account, which the check on account 1 below
    // confirms.
    konten.Buche(1, 1, false);
    ADD_FAILURE() << "booked";
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(std::string_view(error.GetText()), tooLarge);
  }
  EXPECT_EQ(konten.Konto(1).betrag, 2147483647);
  // Recorded bookings are held in 32 bits too.
  SetCurrentFibuKonten(&konten);
  VormerkStart("k");
  EXPECT_THROW(konten.Buche(3, int64_t{1} << 31, false), CScriptRunError);
  VormerkEnde();
  SetCurrentFibuKonten(nullptr);
}

TEST_F(FibuKontenTest, VerteilenSpreadsInProportionAndIgnoresAZeroSum) {
  // Accounts 100 and -100 sum to 0, and Verteilen then leaves both unchanged.
  FibuKonten konten(1, 1, false);
  konten.Buche(10, 100, false);
  konten.Buche(11, -100, false);
  konten.Verteilen(-340, false);
  EXPECT_EQ(konten.Konto(10).betrag, 100);
  EXPECT_EQ(konten.Konto(11).betrag, -100);

  konten.Buche(11, 300, false);  // 100 and 200
  // Spreading -100 over 100 and 200 in proportion gives -33.33 and -66.67, rounded to -33 and -67.
  // The accounts end at 67 and 133, and the sum at 200.
  konten.Verteilen(-100, false);
  EXPECT_EQ(konten.Konto(10).betrag, 67);
  EXPECT_EQ(konten.Konto(11).betrag, 133);
  EXPECT_EQ(konten.GetSumme(), 200);
  // With the second argument true, the accounts are brought to a sum of 50 instead of moving by
  // 50.
  konten.Verteilen(50, true);
  EXPECT_EQ(konten.GetSumme(), 50);
}

TEST_F(FibuKontenTest, OverrideAccountTakesExactlyOneBooking) {
  FibuKonten konten(1, 1, false);
  // The override account takes only the next booking: 100 goes to account 30, and the 5 after it
  // lands on account 10 as usual.
  konten.SetOverrideKonto(30);
  konten.Buche(10, 100, false);
  konten.Buche(10, 5, false);
  EXPECT_EQ(konten.Konto(30).betrag, 100);
  EXPECT_EQ(konten.Konto(10).betrag, 5);
  // A booking with true replaces the account's amount, so 5 becomes 7 rather than 12.
  konten.Buche(10, 7, true);
  EXPECT_EQ(konten.Konto(10).betrag, 7);
}

TEST_F(FibuKontenTest, AccountOutsideTheRangeIsReportedAndBookedOnTheFallback) {
  // Valid accounts run from -100 to 99, both ends included.
  EXPECT_TRUE(IsGueltigesQvKonto(-100));
  EXPECT_TRUE(IsGueltigesQvKonto(99));
  EXPECT_FALSE(IsGueltigesQvKonto(100));
  EXPECT_FALSE(IsGueltigesQvKonto(-101));
  FibuKonten konten(1, 1, false);
  // Each booking outside the range reports its own error. The amount is still kept, as
  // GetKonto(100) shows 500, but it counts nowhere in GetSumme.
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
  // A clearing booking cannot be recorded and reports an error. The plain booking of 40 is
  // recorded but not applied until VormerkAbrufen replays it.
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
