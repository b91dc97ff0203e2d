/*
 * Tests the 2008 print providers through ProviderRun. Put stores a block, Call runs a keyword at
 * an index and returns false past the last block or row, and Numbers and Text read the script
 * variables it set.
 */
#include "editions/e2008/PrintProviders.h"

#include <gtest/gtest.h>

#include <vector>

#include "editions/common/tests/ProviderTestSupport.h"
#include "editions/e2008/Descriptor.h"
#include "editions/e2008/PositionRecords.h"

namespace {

namespace providers = qv::test::providers;

using namespace edition2008;
using A = gebaeudeAbsteckung_t;

class Edition2008ProvidersTest : public providers::ProviderRun {
 protected:
  Edition2008ProvidersTest() : ProviderRun(Descriptor()) {}
};

// Sets one row's count, value, word 8 and text id; word 8 and text default to 0.
void SetRow(A& block, size_t row, int count, int value, int word8 = 0, int text = 0) {
  providers::SetRowFields(block, row, {{A::kAnzahl, count}, {A::kWert, value}, {A::kWort8, word8}, {A::kText, text}});
}

TEST_F(Edition2008ProvidersTest, SettingOutWalksEveryBlockAndCountsRowsWithWord8Once) {
  A first;
  SetRow(first, 0, 4, 3000, 1, 12);  // word +8: one setting-out of the value
  SetRow(first, 1, 2, 500);
  for (auto [field, value] : {std::pair{A::kUN, 1}, {A::kBetrag2, 1234}, {A::kWert200, 7}, {A::kVorhanden, 1},
                              {A::kWert1, 3}})
    first.SetNumber(field, value);
  Put(first, 2);
  Put(A(), 4);  // an empty block is billed too

  ASSERT_TRUE(Call("12.3", 0));
  // Row 0 has word 8, so it counts once: u = 3000 + 2 × 500 = 4000 and m = 1 + 2 = 3. The
  // variables i and j show number 2 (1) and amount 2 (1234) in hundredths.
  EXPECT_EQ(Numbers("ijosyumz"), (std::vector<double>{0.01, 12.34, 1, 3, 7, 3000 + 2 * 500, 1 + 2, 1}));
  ASSERT_TRUE(Call("12.3_EINZEL", 0));
  // The single-row keyword at index 0 gives row 0: count 4, value 3000, d 1 from word 8, and text
  // id 12 printed as "Text 12". There is no row index 10.
  EXPECT_EQ(Numbers("abcd"), (std::vector<double>{4, 3000, 0, 1}));
  EXPECT_EQ(Text('e'), "Text 12");
  EXPECT_FALSE(Call("12.3_EINZEL", 10));
  // Index 1 is the empty block stored as 4: u and m are 0, z is 2 where the first block gave 1,
  // and there is no index 2.
  ASSERT_TRUE(Call("12.3", 1));
  EXPECT_EQ(Numbers("umz"), (std::vector<double>{0, 0, 2}));
  EXPECT_FALSE(Call("12.3", 2));
}

TEST_F(Edition2008ProvidersTest, BuildingSurveySetsNoAboveLimitCount) {
  gebaeudeEinmessung_t block;
  block.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::kAnzahl), 2);
  block.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::kWert), 60000);
  Put(block);
  // r is preset to 99 and stays 99, while u = 2 × 60000 = 120000 and m = 2.
  SetScriptNumber('r', 99);
  ASSERT_TRUE(Call("12.5"));
  EXPECT_EQ(Numbers("umr"), (std::vector<double>{120000, 2, 99}));
}

// With both the setting-out and the survey present, NETTO gives n 2 and e 3.
TEST_F(Edition2008ProvidersTest, NettoCountsTheSettingOutWithBasePosition3) {
  Put(providers::Present<A>());
  Put(providers::Present<gebaeudeEinmessung_t>());
  ASSERT_TRUE(Call("NETTO"));
  EXPECT_EQ(Numbers("ne"), (std::vector<double>{2, 3}));
}

}  // namespace
