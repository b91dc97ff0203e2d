/*
 * Runs the 2018 edition's print providers on blocks put into the fixture's store. Each provider is
 * called by name with an index, and its outputs are read back as numbers and texts keyed by
 * letter. Calls build on one another: "12.1" comes before the group walk "12.1_", which comes
 * before the row walk "12.1.2_u_12.1.3". Likewise "12.5_GE" precedes "12.5_GE_EINZEL", "22_BLOCK"
 * precedes "22.x" and "11.3" precedes "11.3_ZEIT". An index past the last item makes a call return
 * false. "NETTO" reports which blocks are present.
 */
#include "editions/e2018/PrintProviders.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "editions/common/tests/ProviderTestSupport.h"
#include "editions/e2018/Descriptor.h"
#include "editions/e2018/PositionRecords.h"

namespace {

namespace providers = qv::test::providers;

using namespace edition2018;

using providers::Numbered;

class Edition2018ProvidersTest : public providers::ProviderRun {
 protected:
  Edition2018ProvidersTest() : ProviderRun(Descriptor()) {}
  void TearDown() override {
    ProviderRun::TearDown();
    // The parcel cursor is shared by all tests, so it is set back to 400 after each one, even when
    // the test failed.
    ParcelCursor() = 400;
  }
};

TEST_F(Edition2018ProvidersTest, OneBlockOfEachTypeGivesTheLettersOfTheTable) {
  zerlegungHaupt_t head = Numbered<zerlegungHaupt_t>(10);  // 51:10 53:11 201:12 UE:13 UN:14 200:15 50:16
  head.SetNumber(zerlegungHaupt_t::kUN, 1);
  PutParcels(head, {{4567, 91340, 0}});
  ASSERT_TRUE(Call("12.1"));
  // The UE and UN values come out divided by 100. For example, UN was set to 1 and is reported as
  // i = 0.01, while UE 13 gives k = 0.13.
  EXPECT_EQ(Numbers("bcoijklvxy"), (std::vector<double>{10, 0, 16, 0.01, 0, 0.13, 0, 12, 11, 15}));
  // Only one header exists, so index 1 finds nothing.
  EXPECT_FALSE(Call("12.1", 1));

  ASSERT_TRUE(Call("12.1_"));
  EXPECT_EQ(Numbers("afn"), (std::vector<double>{0, 4567, 1}));
  ASSERT_TRUE(Call("12.1.2_u_12.1.3", 0));
  // p is value divided by area: 91340 / 4567 = 20.
  EXPECT_EQ(Numbers("opm"), (std::vector<double>{4567, 20, 0}));
  EXPECT_EQ(Text('l'), "Flur 0");
  EXPECT_FALSE(Call("12.1.2_u_12.1.3", 1));

  // 2:20 1:21 UE:22 UN:23 200:24 50:25 51:26 53:27 201:28
  Put(Numbered<grenzfeststellung_t>(20));
  ASSERT_TRUE(Call("12.2"));
  // Field 51, filled with 26, reports as b, and 50 (25) as o. UN 23 and UE 22 again report divided
  // by 100.
  EXPECT_EQ(Numbers("abcijkloxvy"), (std::vector<double>{20, 26, 0, 0.23, 0, 0.22, 0, 25, 27, 28, 24}));
  EXPECT_EQ(Text('d'), "Text 21");

  // 2:30 1:31 50:32 UN:33 53:34 201:35
  Put(Numbered<uebertragungGp_t>(30));
  ASSERT_TRUE(Call("12.3"));
  EXPECT_EQ(Numbers("aoijvxy"), (std::vector<double>{30, 32, 0.33, 0, 35, 34, 0}));
  EXPECT_EQ(Text('c'), "Text 31");

  // 1:40 2:41 3:42 4:43 5:44 UE:45 UN:46 200:47 50:48 53:49 6:50 201:51
  Put(Numbered<abmarkung_t>(40));
  ASSERT_TRUE(Call("12.4_NACHTRAEGLICH"));
  // Field 6, filled with 50, reports as m = 0.5, so it is scaled by 100 like UE and UN.
  EXPECT_EQ(Numbers("abceijklmovxy"),
            (std::vector<double>{42, 44, 41, 43, 0.46, 0, 0.45, 0, 0.5, 48, 51, 49, 47}));
  EXPECT_EQ(Text('d'), "Text 40");

  // 1:60 2:61 50:62 UN:63 +14:64 +16:65 201:66
  Put(Numbered<lageplan_t>(60));
  ASSERT_TRUE(Call("12.5_LP"));
  // The word at +14, filled with 64, appears in no output, while the +16 word (65) reports as x.
  EXPECT_EQ(Numbers("aboijvxy"), (std::vector<double>{61, 60, 62, 0.63, 0, 66, 65, 0}));

  gebaeudeEinmessung_t building = Numbered<gebaeudeEinmessung_t>(100);  // row r: 100 + 6r ...
  Put(building, 3);
  ASSERT_TRUE(Call("12.5_GE"));
  // 50:160 2:161 UE:162 UN:163 200:164 53:165 201:166
  EXPECT_EQ(Numbers("soijklnvxyz"), (std::vector<double>{161, 160, 1.63, 0, 1.62, 0, 3, 166, 165, 164, 1}));
  // Row 9 is filled from 100 + 6 * 9 = 154, so its six fields report as 154 to 159. Index 10 fails
  // because the rows run from 0 to 9.
  ASSERT_TRUE(Call("12.5_GE_EINZEL", 9));
  EXPECT_EQ(Numbers("abcdf"), (std::vector<double>{154, 155, 156, 157, 159}));
  EXPECT_EQ(Text('e'), "Text 158");
  EXPECT_FALSE(Call("12.5_GE_EINZEL", 10));
  EXPECT_FALSE(Call("12.5_GE", 1));

  Put(Numbered<bescheinigung_t>(1));  // controls 2-7: 1 to 6
  ASSERT_TRUE(Call("14"));
  // m = 15 is the sum of the first five counts, 1 + 2 + 3 + 4 + 5. The sixth count, 6, is not
  // added.
  EXPECT_EQ(Numbers("bcdefgm"), (std::vector<double>{1, 2, 3, 4, 5, 6, 15}));

  Put(Numbered<praesentationsausgaben_t>(70));
  ASSERT_TRUE(Call("21"));
  EXPECT_EQ(Numbers("abcdef"), (std::vector<double>{70, 71, 72, 73, 74, 75}));

  Put(Numbered<digitaleGeobasisdaten_t>(200), 5);  // control c: 199 + c up to 8, 198 + c from 10
  ASSERT_TRUE(Call("22_BLOCK"));
  EXPECT_EQ(Numbers("mz"), (std::vector<double>{0, 1}));
  ASSERT_TRUE(Call("22.0"));
  // Controls 1 to 6 report as a to f (200 to 205), and control 7 reports as h (206).
  EXPECT_EQ(Numbers("abcdefh"), (std::vector<double>{200, 201, 202, 203, 204, 205, 206}));
  ASSERT_TRUE(Call("22.1"));
  // Control 8 (207) is a; controls 10 to 12 (208 to 210) follow at c to e.
  EXPECT_EQ(Numbers("abcde"), (std::vector<double>{207, 1, 208, 209, 210}));
  ASSERT_TRUE(Call("22.2"));
  EXPECT_EQ(Numbers("abcd"), (std::vector<double>{211, 212, 213, 214}));
  ASSERT_TRUE(Call("22.3"));
  // Control 18 (216) reports before control 17 (215).
  EXPECT_EQ(Numbers("ab"), (std::vector<double>{216, 215}));
  ASSERT_TRUE(Call("22.4"));
  EXPECT_EQ(Numbers("abc"), (std::vector<double>{217, 218, 219}));
  ASSERT_TRUE(Call("22.5"));
  EXPECT_EQ(Numbers("ab"), (std::vector<double>{220, 221}));
  ASSERT_TRUE(Call("22.6"));
  EXPECT_EQ(Numbers("ab"), (std::vector<double>{222, 223}));
  EXPECT_FALSE(Call("22_BLOCK", 1));

  // Pairs {kind 0, kind 1}: 11.1.1 {300, 301}, 11.1.2 {302, 303}, 11.1.3 {304, 305}; text 306.
  Put(Numbered<antragsruecknahme_t>(300));
  ASSERT_TRUE(Call("11.3"));
  EXPECT_EQ(Numbers("rnz"), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Text('q'), "Text 306");
  ASSERT_TRUE(Call("11.3_ZEIT", 1));
  // Index 1 selects pair 11.1.2 {302, 303}. The kind 1 value reports first as a = 3.03, then kind
  // 0 as b = 3.02.
  EXPECT_EQ(Numbers("abc"), (std::vector<double>{3.03, 3.02, 65.5}));
  EXPECT_EQ(Text('d'), "11.1.2 aussen");
  EXPECT_EQ(Text('e'), "11.1.2 innen");
  EXPECT_EQ(Text('x'), "11.1.2");
  EXPECT_FALSE(Call("11.3", 1));

  // Only the first character of DEZPKT ",x" is used, giving q = ",".
  installation.values = {{"ZWISCHENSUMME", "J"}, {"VU_EINZELN", "nein"}, {"DEZPKT", ",x"}, {"DEZSEP", "."}};
  SetKopfUN(true);
  ASSERT_TRUE(Call("NETTO"));
  // Present: the parcel division, boundary, transfer, marking, the building block and the site plan.
  EXPECT_EQ(Numbers("abcdtxzne"), (std::vector<double>{1, 0, 0, 0, 0, 0, 1, 6, 1}));
  EXPECT_EQ(Text('q'), ",");
  EXPECT_EQ(Text('r'), ".");
  EXPECT_FALSE(Call("NETTO", 1));
  installation.values = {{"DEZPKT", "."}};
  // With only DEZPKT set, the separator r comes back empty.
  ASSERT_TRUE(Call("SETSEPERATOR", 4));
  EXPECT_EQ(Text('q'), ".");
  EXPECT_EQ(Text('r'), "");
}

TEST_F(Edition2018ProvidersTest, MissingBlocksProduceNothing) {
  // With an empty store every provider returns false, yet NETTO still succeeds and reports zero.
  for (const char* name : {"12.1", "12.1_", "12.1.2_u_12.1.3", "12.2", "12.3", "12.4_NACHTRAEGLICH", "12.5_LP",
                           "12.5_GE", "12.5_GE_EINZEL", "14", "21", "22_BLOCK", "22.0", "11.3", "11.3_ZEIT"})
    EXPECT_FALSE(Call(name)) << name;
  ASSERT_TRUE(Call("NETTO"));
  EXPECT_EQ(Numbers("ne"), (std::vector<double>{0, 0}));
}

// Each group's rows are walked from the group's first row, also behind empty rows.
TEST_F(Edition2018ProvidersTest, GroupsAndTheirRowsWalkWithoutEmptyRows) {
  // The rows are (area, value, flag), and {0, 0, 0} is an empty row. The second list adds a
  // leading empty row, and the result must not change.
  const std::vector<std::vector<std::tuple<int, int, int>>> lists = {
      {{100, 1000, 0}, {200, 4000, 1}, {0, 0, 0}, {300, 9000, 0}},
      {{0, 0, 0}, {100, 1000, 0}, {200, 4000, 1}, {0, 0, 0}, {300, 9000, 0}},
  };
  for (const auto& rows : lists) {
    SCOPED_TRACE(rows.size());
    // The script-run hooks bracket each pass, so the state from the first list does not reach the
    // second.
    Descriptor().parameters.beforeScriptRun();
    PutParcels(zerlegungHaupt_t(), rows);
    ASSERT_TRUE(Call("12.1"));
    std::vector<std::pair<double, double>> groups;
    std::vector<std::pair<double, double>> walked;  // (area, value / area)
    for (int group = 0; group < 5 && Call("12.1_", group); ++group) {
      groups.emplace_back(Number('f'), Number('n'));
      for (int row = 0; Call("12.1.2_u_12.1.3", row); ++row) walked.emplace_back(Number('o'), Number('p'));
    }
    // Rows 100 and 200 form the first group even though row 200 has flag 1. The empty row ends
    // that group, and 300 starts the next.
    EXPECT_EQ(groups, (std::vector<std::pair<double, double>>{{100, 1}, {300, 1}}));
    // The p values are 1000/100, 4000/200 and 9000/300.
    EXPECT_EQ(walked, (std::vector<std::pair<double, double>>{{100, 10}, {200, 20}, {300, 30}}));
    Descriptor().parameters.afterScriptRun();
  }
}

TEST_F(Edition2018ProvidersTest, AGroupNotWalkedBlocksTheNext) {
  PutParcels(zerlegungHaupt_t(), {{100, 1000, 0}, {0, 0, 0}, {300, 9000, 0}});
  ASSERT_TRUE(Call("12.1"));
  EXPECT_TRUE(Call("12.1_"));
  // Group 0 was never walked row by row, so index 1 is refused.
  EXPECT_FALSE(Call("12.1_", 1));
}

TEST_F(Edition2018ProvidersTest, EmptyBuildingBlocksArePassedAndFilledOnesBilledAndCounted) {
  gebaeudeEinmessung_t empty;
  empty.SetNumber(gebaeudeEinmessung_t::kVorhanden, 1);
  gebaeudeEinmessung_t filled = empty;
  filled.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::kAnzahl), 2);
  Put(empty, 1);
  Put(filled, 2);
  Put(filled, 3);
  Put(filled, 4);
  // With serial 3 deleted, the walk below sees serials 1, 2 and 4.
  ASSERT_EQ(store.DeleteBlock(gebaeudeEinmessung_t::kType, 3, false), CRechAnsatz::kDeleteDone);

  std::vector<double> serials;
  for (int index = 0; Call("12.5_GE", index); ++index) serials.push_back(Number('n'));
  // Block 1 has only its presence flag and no rows, so the walk passes over it.
  EXPECT_EQ(serials, (std::vector<double>{2, 4}));
  EXPECT_FALSE(Call("12.5_GE_EINZEL")) << "no current block after the walk";
  ASSERT_TRUE(Call("NETTO"));
  // n = 2 counts only the two filled blocks.
  EXPECT_EQ(Numbers("ne"), (std::vector<double>{2, 5}));
}

TEST_F(Edition2018ProvidersTest, DigitalBaseDataWithOnlyControl7IsEmpty) {
  digitaleGeobasisdaten_t block;
  block.SetNumber(digitaleGeobasisdaten_t::Control(7), 3);
  Put(block, 1);
  ASSERT_TRUE(Call("22_BLOCK"));
  // Control 7 alone still counts the block (m = 1), but it bills none of the 22.x items.
  EXPECT_EQ(Number('m'), 1);
  for (const char* name : {"22.0", "22.1", "22.2", "22.3", "22.4", "22.5", "22.6"}) EXPECT_FALSE(Call(name)) << name;

  // Control 17 alone does not bill 22.3, and 22 alone does not bill 22.5.
  block.SetNumber(digitaleGeobasisdaten_t::Control(17), 1);
  block.SetNumber(digitaleGeobasisdaten_t::Control(22), 1);
  Put(block, 1);
  ASSERT_TRUE(Call("22_BLOCK"));
  EXPECT_EQ(Number('m'), 1);
  EXPECT_FALSE(Call("22.3"));
  EXPECT_FALSE(Call("22.5"));
  EXPECT_FALSE(Call("22_BLOCK", 99));
}

TEST_F(Edition2018ProvidersTest, CertificatesAreCountedInFull) {
  bescheinigung_t record;
  const int counts[] = {100, 100, 56, 0, 0, 7};
  for (size_t k = 0; k < 6; ++k) record.SetNumber(bescheinigung_t::Anzahl(k), counts[k]);
  Put(record);
  ASSERT_TRUE(Call("14"));
  // 100 + 100 + 56 + 0 + 0 = 256 is added with no cap. The sixth count, 7, is left out as above.
  EXPECT_EQ(Number('m'), 256);
}

TEST_F(Edition2018ProvidersTest, WithdrawalHoursStopAtTheThirdPairOrWithoutHours) {
  antragsruecknahme_t record;
  record.SetNumber(antragsruecknahme_t::Stunden(2, 1), 150);
  Put(record);
  ASSERT_TRUE(Call("11.3"));
  EXPECT_TRUE(Call("11.3_ZEIT", 2));
  // Stunden(2, 1) = 150 reports as 1.5. There are three pairs, so index 3 fails.
  EXPECT_EQ(Number('a'), 1.5);
  EXPECT_FALSE(Call("11.3_ZEIT", 3));

  Put(antragsruecknahme_t());
  ASSERT_TRUE(Call("11.3"));
  // A record with no hours gives r = 0 and no time rows.
  EXPECT_EQ(Number('r'), 0);
  EXPECT_FALSE(Call("11.3_ZEIT", 0));
}

TEST_F(Edition2018ProvidersTest, ParcelDivisionLeadsBoundaryDeterminationOnATie) {
  zerlegungHaupt_t head;
  head.SetNumber(zerlegungHaupt_t::kVorhanden, 1);
  PutParcels(head, {{100, 1000, 0}});
  grenzfeststellung_t boundary;
  boundary.SetNumber(grenzfeststellung_t::kVorhanden, 1);
  Put(boundary);
  ASSERT_TRUE(Call("NETTO"));
  // Both blocks are present (n = 2), and on the tie e picks the parcel division.
  EXPECT_EQ(Numbers("ne"), (std::vector<double>{2, 1}));

  // Without a parcel area the division still counts but cannot lead.
  PutParcels(head, {});
  ASSERT_TRUE(Call("NETTO"));
  // Without parcel rows, e moves to the boundary determination.
  EXPECT_EQ(Numbers("ne"), (std::vector<double>{2, 2}));
}

}  // namespace
