/*
 * Calls the 2011 edition's print providers by keyword against blocks put into a calculation, and
 * checks the numbers and texts each provider gives under its letters. Call(name, index) is false
 * when the provider has nothing at that index, and Numbers reads several letters in order. Header
 * numbers and amounts come back divided by 100: a stored 14 reads as 0.14.
 */
#include "editions/e2011/PrintProviders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editions/common/tests/ProviderTestSupport.h"
#include "editions/e2011/Descriptor.h"
#include "editions/e2011/PositionRecords.h"

namespace {

namespace providers = qv::test::providers;

using namespace edition2011;
using providers::Numbered;
using providers::Present;

class Edition2011ProvidersTest : public providers::ProviderRun {
 protected:
  Edition2011ProvidersTest() : ProviderRun(Descriptor()) {}

  // The parcel list as the dialog stores it, with one parcel (area, value) in row 0.
  void PutParcels(const zerlegungHaupt_t& head, int area, int value) {
    // Row 0 gets the area, the value and 0 as its cost bearer.
    ProviderRun::PutParcels(head, {{area, value, 0}});
  }
};

TEST_F(Edition2011ProvidersTest, OneBlockOfEachTypeGivesTheLettersOfTheTable) {
  PutParcels(Numbered<zerlegungHaupt_t>(10), 4567, 91340);  // 1:10 2:11 UE:12 B1:13 UN:14 B2:15 200:16 50:17
  ASSERT_TRUE(Call("12.1"));
  // UN 14 gives i = 0.14, B2 15 gives j = 0.15, UE 12 gives k = 0.12 and B1 13 gives l = 0.13.
  EXPECT_EQ(Numbers("bcoijkly"), (std::vector<double>{10, 11, 17, 0.14, 0.15, 0.12, 0.13, 16}));
  // Only one header block exists, so index 1 yields nothing.
  EXPECT_FALSE(Call("12.1", 1));
  ASSERT_TRUE(Call("12.1_"));
  EXPECT_EQ(Numbers("afn"), (std::vector<double>{0, 4567, 1}));
  ASSERT_TRUE(Call("12.1.2_u_12.1.3"));
  EXPECT_EQ(Numbers("opm"), (std::vector<double>{4567, 20, 0}));
  EXPECT_EQ(Text('l'), "Flur 0");

  Put(Numbered<grenzfeststellung_t>(20));  // 2:20 1:21 UE:22 B1:23 UN:24 200:25 B2:26 50:27
  ASSERT_TRUE(Call("12.2"));
  EXPECT_EQ(Numbers("afhijkloy"), (std::vector<double>{20, 0, 0, 0.24, 0.26, 0.22, 0.23, 27, 25}));
  EXPECT_EQ(Text('c'), "Text 21");

  Put(Numbered<grenzauskunft_t>(30));  // 2:30 1:31 50:32 UN:33 200:34 B2:35
  ASSERT_TRUE(Call("12.3"));
  EXPECT_EQ(Numbers("aijoy"), (std::vector<double>{30, 0.33, 0.35, 32, 34}));
  EXPECT_EQ(Text('c'), "Text 31");

  Put(Numbered<lageplan_t>(40));  // 1:40 2:41 50:42 UN:43 B2:44 200:45
  ASSERT_TRUE(Call("12.4"));
  EXPECT_EQ(Numbers("abijoy"), (std::vector<double>{41, 40, 0.43, 0.44, 42, 45}));
  EXPECT_FALSE(Call("12.4", 1));
}

TEST_F(Edition2011ProvidersTest, SingleBlockProvidersAreFalseWithoutTheirBlock) {
  // Each provider that reads one block type is false while no block of that type is stored.
  for (std::string_view name : {"12.1", "12.2", "12.3", "12.4", "14", "12.5", "12.5_EINZEL"}) EXPECT_FALSE(Call(name)) << name;
}

using G = gebaeudeEinmessung_t;

// Sets the five fields of one building row; the fields not given default to 0.
void SetRow(G& block, size_t row, int count, int value, int word6 = 0, int word8 = 0, int text = 0) {
  providers::SetRowFields(block, row, {{G::kAnzahl, count}, {G::kWert, value}, {G::kWort6, word6}, {G::kWort8, word8},
                                       {G::kText, text}});
}

// Block 1 gives u = 2*50000 + 3*50001 + 1000 = 251003, where row 2, flagged at +8, counts its
// value once instead of five times. m = 2 + 3 + 1 = 6, and r = 3 counts only the row above 50000.
// The amounts map as in 12.1: UE 1 gives i = 0.01 and B2 380 gives j = 3.8.
TEST_F(Edition2011ProvidersTest, BuildingValueLimitAndRowsThatStandForOneBuilding) {
  G first;
  SetRow(first, 0, 2, 50000);     // at the limit: not above it
  SetRow(first, 1, 3, 50001);     // above it
  SetRow(first, 2, 5, 1000, 0, 1);  // word +8: one building of the value
  SetRow(first, 3, 0, 7, 1);      // only the flag's word +6
  for (auto [field, value] : {std::pair{G::kVorhanden, 1}, {G::kWert2, 1}, {G::kUE, 1}, {G::kBetrag1, 250},
                              {G::kUN, 1}, {G::kBetrag2, 380}, {G::kWert200, 9}})
    first.SetNumber(field, value);
  Put(first, 1);
  G third;
  SetRow(third, 0, 1, 50000, 1, 0, 77);
  third.SetNumber(G::kWert2, 1);
  Put(third, 3);

  // Index 0 is block 1; index 1 is block 3, so the providers step over the missing serial 2.
  ASSERT_TRUE(Call("12.5", 0));
  EXPECT_EQ(Numbers("soijkltumnryz"),
            (std::vector<double>{1, 1, 0.01, 3.8, 0.01, 2.5, 0, 2 * 50000 + 3 * 50001 + 1000, 6, 1, 3, 9, 1}));
  // Behind the gap: the flag holds and the total is at the limit.
  ASSERT_TRUE(Call("12.5", 1));
  EXPECT_EQ(Numbers("tumnrz"), (std::vector<double>{1, 50000, 1, 3, 0, 2}));
  ASSERT_TRUE(Call("12.5_EINZEL", 0));
  EXPECT_EQ(Numbers("abcd"), (std::vector<double>{1, 50000, 1, 0}));
  EXPECT_EQ(Text('e'), "Text 77");
  EXPECT_FALSE(Call("12.5_EINZEL", 10));
  // Only two building blocks exist, so index 2 yields nothing.
  EXPECT_FALSE(Call("12.5", 2));
}

// m is 300: it sums 200 + 100 from a and b and leaves g's 9 out.
TEST_F(Edition2011ProvidersTest, CertificatesSumTheFullCountsNotTheirLowBytes) {
  bescheinigung_t record;
  const int counts[] = {200, 100, 0, 0, 0, 0, 9};
  for (size_t k = 0; k < 7; ++k) record.SetNumber(bescheinigung_t::Anzahl(k), counts[k]);
  Put(record);
  ASSERT_TRUE(Call("14"));
  EXPECT_EQ(Numbers("abcdefg"), (std::vector<double>{200, 100, 0, 0, 0, 0, 9}));
  EXPECT_EQ(Number('m'), 300);
}

// Each case fills a fresh calculation and makes it current. n must equal the count of positions
// and e the base position. In the last case the block at serial 6 is a default record, not a
// Present one, so n is 2.
TEST_F(Edition2011ProvidersTest, NettoCountsPositionsAndFindsTheBasePosition) {
  const struct {
    const char* name;
    std::function<void(CRechAnsatz&)> fill;
    int count;
    int position;
  } cases[] = {
      {"parcel header only",
       [](CRechAnsatz& c) {
         zerlegungHaupt_t head = Present<zerlegungHaupt_t>();
         head.SetNumber(zerlegungHaupt_t::kWert1, 5);
         c.PutBlock(1, 1, head.Bytes().data(), head.GetSize());
       },
       1, 10},
      {"boundary information alone",
       [](CRechAnsatz& c) { c.PutBlock(7, 1, Present<grenzauskunft_t>().Bytes().data(), grenzauskunft_t::kSize); }, 1, 2},
      {"site plan and building",
       [](CRechAnsatz& c) {
         c.PutBlock(5, 1, Present<lageplan_t>().Bytes().data(), lageplan_t::kSize);
         c.PutBlock(2, 1, Present<G>().Bytes().data(), G::kSize);
       },
       2, 4},
      {"boundary determination beside boundary information",
       [](CRechAnsatz& c) {
         c.PutBlock(7, 1, Present<grenzauskunft_t>().Bytes().data(), grenzauskunft_t::kSize);
         c.PutBlock(6, 1, Present<grenzfeststellung_t>().Bytes().data(), grenzfeststellung_t::kSize);
       },
       2, 2},
      {"buildings behind a gap in the serials",
       [](CRechAnsatz& c) {
         c.PutBlock(2, 2, Present<G>().Bytes().data(), G::kSize);
         c.PutBlock(2, 5, Present<G>().Bytes().data(), G::kSize);
         c.PutBlock(2, 6, G().Bytes().data(), G::kSize);
       },
       2, 5},
  };
  for (const auto& c : cases) {
    CRechAnsatz calculation;
    c.fill(calculation);
    SetCurrentRechAnsatz(&calculation);
    ASSERT_TRUE(Call("NETTO")) << c.name;
    EXPECT_EQ(Number('n'), c.count) << c.name;
    EXPECT_EQ(Number('e'), c.position) << c.name;
    // NETTO has a single result, so index 1 yields nothing.
    EXPECT_FALSE(Call("NETTO", 1)) << c.name;
  }
  // Restores the fixture's store as current, because each loop calculation is destroyed at the end
  // of its iteration.
  SetCurrentRechAnsatz(&store);
}

TEST_F(Edition2011ProvidersTest, NettoParcelRowLeadsAndInstallationFlagsAreRead) {
  // Of the three installation values, only J reads as 1 among a, b and c. With the parcel header
  // and a boundary determination stored, n is 2.
  installation.values = {{"ZWISCHENSUMME", "J"}, {"VU_EINZELN", "nein"}, {"UEB_EINZELN", "1"}};
  PutParcels(Present<zerlegungHaupt_t>(), 100, 2000);
  Put(Present<grenzfeststellung_t>());
  ASSERT_TRUE(Call("NETTO"));
  EXPECT_EQ(Numbers("abcdne"), (std::vector<double>{1, 0, 0, 1, 2, 1}));
}

}  // namespace
