/*
 * Runs the 2014 providers through ProviderRun: blocks are put into the calculation, a keyword is
 * called with an index, and script variables are read back. The tests cover positions read at this
 * edition's offsets, type-15 blocks without hours being passed over, three staff-hour rows per
 * current block, and NETTO placing the structures as position 7 after the site plan.
 */
#include "editions/e2014/PrintProviders.h"

#include <gtest/gtest.h>

#include <vector>

#include "editions/common/tests/ProviderTestSupport.h"
#include "editions/e2014/Descriptor.h"
#include "editions/e2014/PositionRecords.h"

namespace {

namespace providers = qv::test::providers;

using namespace edition2014;

using providers::Numbered;
using providers::Present;

class Edition2014ProvidersTest : public providers::ProviderRun {
 protected:
  // Every call goes through the 2014 descriptor's table.
  Edition2014ProvidersTest() : ProviderRun(Descriptor()) {}

  // A type-15 block with count a and the hours of row 0 (kind 0, kind 1).
  static gebaeudeEinmessungNachweispflichtig_t Nachweis(int count, int inside, int outside) {
    using R = gebaeudeEinmessungNachweispflichtig_t;
    R block;
    block.SetNumber(R::kAnzahl1, count);
    block.SetNumber(R::Stunden(0, 0), inside);
    block.SetNumber(R::Stunden(0, 1), outside);
    return block;
  }
};

TEST_F(Edition2014ProvidersTest, PositionsReadThisEditionsOffsetsAndSetNoVariableV) {
  Put(Numbered<grenzfeststellung_t>(20));  // 2:20 1:21 UE:22 UN:23 200:24 50:25 51:26 53:27
  ASSERT_TRUE(Call("12.2"));
  // Going by the map above, a = 20 (points, control 2), b = 26 (control 51), c = 0, o = 25
  // (control 50), x = 27 (control 53) and y = 24 (control 200).
  EXPECT_EQ(Numbers("abcoxy"), (std::vector<double>{20, 26, 0, 25, 27, 24}));
  EXPECT_EQ(PeekScriptValue('d').text, "Text 21");
  EXPECT_FALSE(PeekScriptValue('v').IsNumber());

  Put(Numbered<uebertragungGp_t>(30));  // 2:30 1:31 50:32 UN:33 53:34
  ASSERT_TRUE(Call("12.3"));
  // Transfer has no field with control 200, so y reads 0.
  EXPECT_EQ(Numbers("aoxy"), (std::vector<double>{30, 32, 34, 0}));
  EXPECT_DOUBLE_EQ(Number('i'), 0.33);

  gebaeudeEinmessung_t building;
  building.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::RowField::kAnzahl), 2);
  building.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::RowField::kWert), 5000);
  building.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::RowField::kAnzahl3), 4);
  building.SetNumber(gebaeudeEinmessung_t::kWert2, 7);
  building.SetNumber(gebaeudeEinmessung_t::kWert53, 53);
  // The building block is stored as serial 2.
  Put(building, 2);
  ASSERT_TRUE(Call("12.5_GE"));
  // s = 7 from kWert2, n = 2 from the serial, x = 53, z = 1 for index 0.
  EXPECT_EQ(Numbers("snxz"), (std::vector<double>{7, 2, 53, 1}));
  ASSERT_TRUE(Call("12.5_GE_EINZEL", 0));
  EXPECT_EQ(Numbers("abd"), (std::vector<double>{2, 5000, 4}));
  EXPECT_FALSE(PeekScriptValue('f').IsNumber()) << "no main buildings in this edition";
}

TEST_F(Edition2014ProvidersTest, StructuresWithoutHoursArePassedOverAndTheNextBlockIsBilled) {
  // Block 1 has hours 0/0 and is skipped. Block 2 is billed: a = 6, n = 2, q = 0, z = 1. Index 1
  // finds no second block with hours.
  Put(Nachweis(5, 0, 0), 1);
  Put(Nachweis(6, 150, 250), 2);
  ASSERT_TRUE(Call("12.5_GE_NACHWEISPFL"));
  EXPECT_EQ(Numbers("anqz"), (std::vector<double>{6, 2, 0, 1}));
  EXPECT_FALSE(Call("12.5_GE_NACHWEISPFL", 1));
}

TEST_F(Edition2014ProvidersTest, StaffHoursGiveThreeRowsOfTheCurrentBlock) {
  using R = gebaeudeEinmessungNachweispflichtig_t;
  R block = Nachweis(1, 150, 250);
  block.SetNumber(R::Stunden(1, 1), 300);
  Put(block);
  // Staff hours read the block picked by the structure keyword, so they fail before any pick.
  EXPECT_FALSE(Call("12.5_GE_ZEIT_GEBUEHR", 0)) << "no current block yet";
  ASSERT_TRUE(Call("12.5_GE_NACHWEISPFL"));
  // Rows 0 to 2 exist; row 3 is past the three rows.
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Call("12.5_GE_ZEIT_GEBUEHR", k)) << k;
  EXPECT_FALSE(Call("12.5_GE_ZEIT_GEBUEHR", 3));

  ASSERT_TRUE(Call("12.5_GE_ZEIT_GEBUEHR", 0));
  // Hours are held in hundredths: 250 at Stunden(0, 1) gives a = 2.50, and 150 at Stunden(0, 0)
  // gives b = 1.50.
  EXPECT_DOUBLE_EQ(Number('a'), 2.50);
  EXPECT_DOUBLE_EQ(Number('b'), 1.50);
  EXPECT_EQ(PeekScriptValue('x').text, "11.1.1");
  ASSERT_TRUE(Call("12.5_GE_ZEIT_GEBUEHR", 1));
  // 300 set at Stunden(1, 1) gives row 1 an a of 3.00.
  EXPECT_DOUBLE_EQ(Number('a'), 3.00);
  EXPECT_DOUBLE_EQ(Number('c'), 65.50);
  EXPECT_EQ(PeekScriptValue('d').text, "11.1.2 aussen");
  EXPECT_EQ(PeekScriptValue('e').text, "11.1.2 innen");
}

TEST_F(Edition2014ProvidersTest, NettoCountsTheStructuresAsPositionSevenBelowTheSitePlan) {
  Put(Present<gebaeudeEinmessungNachweispflichtig_t>());
  ASSERT_TRUE(Call("NETTO"));
  // With only the structures present, n = 1 and e = 7.
  EXPECT_EQ(Numbers("ne"), (std::vector<double>{1, 7}));
  EXPECT_FALSE(PeekScriptValue('t').IsNumber()) << "no blank-line flag in this edition";

  Put(Present<lageplan_t>());
  ASSERT_TRUE(Call("NETTO"));
  // With the site plan also present, n = 2 and e = 6: the site plan's step comes before position
  // 7.
  EXPECT_EQ(Numbers("ne"), (std::vector<double>{2, 6}));
}

}  // namespace
