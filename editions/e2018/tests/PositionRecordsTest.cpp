/*
 * Checks that each 2018 position record has a fixed byte size and puts every field at a fixed
 * offset and width. Most tests pass a table of entries to the shared golden round trip. Each entry
 * gives a field, its offset, its width and the control number or layout role the layout must
 * report. The parcel row test instead writes a full image by hand and reads it back, showing
 * little-endian order and signed values. The last test loads a site plan through a parameter
 * dialog and stores it again, so that bytes no field owns come back unchanged.
 */
#include "editions/e2018/PositionRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/RechParDialog.h"
#include "editions/common/tests/RecordGolden.h"
#include "engine/AnsatzBlocks.h"

namespace {

namespace golden = qv::test::golden;

using namespace edition2018;

using golden::kBackground;
using golden::Placed;

// The shared golden round trip; each test names the record it checks.
void ExpectGoldenImage(const CPositionRecord& record, size_t size, const std::vector<Placed>& table) {
  golden::ExpectGoldenImage("record", record, size, table);
}

TEST(Edition2018PositionRecordsTest, ParcelDivisionHeaderIs24Bytes) {
  using R = zerlegungHaupt_t;
  R record;
  // The header has gaps at 10 to 13 and 16 to 19. They are left out of the table, so the round
  // trip expects the background there.
  ExpectGoldenImage(record, 24,
                    {{R::kWert51, 0, 4, 51}, {R::kWert53, 4, 2, 53}, {R::kWert201, 6, 2, 201},
                     {R::kUE, 8, 2, 20001}, {R::kUN, 14, 2, 20004}, {R::kWert200, 20, 2, 200},
                     {R::kVorhanden, 22, 2, 50}});
}

TEST(Edition2018PositionRecordsTest, ParcelRowIs22BytesWithAnUnterminatedDesignation) {
  using R = flurStueckTyp;
  R record;
  // The background goes in first, and the golden image below holds none of it. So all 22 bytes
  // must be written: 4 for the area, 4 for the value, 2 for the bearer, 10 for the designation and
  // 2 for the remainder.
  std::fill(record.Bytes().begin(), record.Bytes().end(), kBackground);
  ASSERT_TRUE(record.SetNumber(R::kFlaeche, 0x01020304));
  ASSERT_TRUE(record.SetNumber(R::kWert, -2));
  ASSERT_TRUE(record.SetNumber(R::kKostentraeger, R::kAufgeteilt));
  // Ten characters fill the ten-byte designation exactly, so no terminating zero is stored.
  // GetText must still return the whole text.
  ASSERT_TRUE(record.SetText(R::kBezeichnung, "12/3456789"));
  ASSERT_TRUE(record.SetNumber(R::kReststueck, 0x0102));
  const std::vector<uint8_t> golden = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, '1',
                                       '2',  '/',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  0x02, 0x01};
  EXPECT_EQ(std::vector<uint8_t>(record.Bytes().begin(), record.Bytes().end()), golden);

  R back;
  std::copy(golden.begin(), golden.end(), back.Bytes().begin());
  EXPECT_EQ(back.GetNumber(R::kFlaeche), 0x01020304);
  EXPECT_EQ(back.GetNumber(R::kWert), -2);
  // kAufgeteilt was stored as FF FF, and reading that two-byte field back gives -1, so it is read
  // as signed.
  EXPECT_EQ(back.GetNumber(R::kKostentraeger), -1);
  EXPECT_EQ(back.GetText(R::kBezeichnung), "12/3456789");
  EXPECT_EQ(back.GetNumber(R::kReststueck), 0x0102);
  // The controls follow field order, not ascending order: field 3 carries 141, lower than field
  // 0's 142.
  const int32_t controls[] = {142, 144, 146, 141, 145};
  for (size_t field = 0; field < 5; ++field) EXPECT_EQ(R::kLayout[field].control, controls[field]);
  EXPECT_EQ(R::kLayout[R::kBezeichnung].coding, FieldCoding::kText);
}

TEST(Edition2018PositionRecordsTest, BoundaryDeterminationIs40Bytes) {
  using R = grenzfeststellung_t;
  R record;
  // The fields are not contiguous: bytes 8 to 11, 14 to 17, 22 to 25 and 32 to 35 belong to no
  // entry.
  ExpectGoldenImage(record, 40,
                    {{R::kPunkte, 0, 4, 2}, {R::kText, 4, 4, 1}, {R::kUE, 12, 2, 20001}, {R::kUN, 18, 2, 20004},
                     {R::kWert200, 20, 2, 200}, {R::kVorhanden, 26, 2, 50}, {R::kWert51, 28, 4, 51},
                     {R::kWert53, 36, 2, 53}, {R::kWert201, 38, 2, 201}});
}

TEST(Edition2018PositionRecordsTest, TransferIs22Bytes) {
  using R = uebertragungGp_t;
  R record;
  ExpectGoldenImage(record, 22,
                    {{R::kPunkte, 0, 4, 2}, {R::kText, 4, 4, 1}, {R::kVorhanden, 8, 2, 50}, {R::kUN, 10, 2, 20004},
                     {R::kWert53, 18, 2, 53}, {R::kWert201, 20, 2, 201}});
}

TEST(Edition2018PositionRecordsTest, MarkingIs44Bytes) {
  using R = abmarkung_t;
  R record;
  // Anzahl(k) sits at 4 + 4k with control k + 2; for example, Anzahl(3) is at 16 with control 5.
  ExpectGoldenImage(record, 44,
                    {{R::kText, 0, 4, 1}, {R::Anzahl(0), 4, 4, 2}, {R::Anzahl(1), 8, 4, 3}, {R::Anzahl(2), 12, 4, 4},
                     {R::Anzahl(3), 16, 4, 5}, {R::kUE, 20, 2, 20001}, {R::kUN, 26, 2, 20004},
                     {R::kWert200, 28, 2, 200}, {R::kVorhanden, 34, 2, 50}, {R::kWert53, 36, 2, 53},
                     {R::kBetrag, 38, 4, 6}, {R::kWert201, 42, 2, 201}});
}

TEST(Edition2018PositionRecordsTest, SitePlanIs20Bytes) {
  using R = lageplan_t;
  R record;
  // The words at +14 and +16 carry layout roles, not controls. Bytes 10 to 13 have no field.
  ExpectGoldenImage(record, 20,
                    {{R::kBaukosten, 0, 4, 1}, {R::kAnzahl, 4, 2, 2}, {R::kVorhanden, 6, 2, 50}, {R::kUN, 8, 2, 20004},
                     {R::kWort14, 14, 2, layout::kRoleClearedOnRead}, {R::kWort16, 16, 2, layout::kRoleReadByProvider}, {R::kWert201, 18, 2, 201}});
}

TEST(Edition2018PositionRecordsTest, CertificatesAre14Bytes) {
  using R = bescheinigung_t;
  R record;
  std::vector<Placed> table;
  // Count k is two bytes at 2 + 2k with control k + 2, and bytes 0 and 1 are unused. For example,
  // k = 5 lands at 12 to 13, the record's last two bytes.
  for (size_t k = 0; k < R::kAnzahlen; ++k)
    table.push_back({R::Anzahl(k), static_cast<uint16_t>(2 + 2 * k), 2, static_cast<int32_t>(k + 2)});
  ExpectGoldenImage(record, 14, table);
}

TEST(Edition2018PositionRecordsTest, PresentationOutputsAre24Bytes) {
  using R = praesentationsausgaben_t;
  R record;
  std::vector<Placed> table;
  for (size_t k = 0; k < R::kAnzahlen; ++k)
    table.push_back({R::Anzahl(k), static_cast<uint16_t>(4 * k), 4, static_cast<int32_t>(k + 1)});
  ExpectGoldenImage(record, 24, table);
}

TEST(Edition2018PositionRecordsTest, DigitalBaseDataIs100BytesWithControls10To12OutOfOrder) {
  using R = digitaleGeobasisdaten_t;
  R record;
  std::vector<Placed> table;
  // Controls 1 to 8 fill offsets 0 to 31, so control 8 sits at 28. Offset 32 is skipped, controls
  // 11, 12 and 10 follow in that order at 36, 40 and 44, and controls 13 to 25 run from 48 up to
  // 96.
  for (int control = 1; control <= 8; ++control)
    table.push_back({R::Control(control), static_cast<uint16_t>(4 * (control - 1)), 4, control});
  table.push_back({R::Control(11), 36, 4, 11});
  table.push_back({R::Control(12), 40, 4, 12});
  table.push_back({R::Control(10), 44, 4, 10});
  for (int control = 13; control <= 25; ++control)
    table.push_back({R::Control(control), static_cast<uint16_t>(48 + 4 * (control - 13)), 4, control});
  ExpectGoldenImage(record, 100, table);  // +32 is reserved: it keeps the background
}

TEST(Edition2018PositionRecordsTest, WithdrawalIs28BytesWithKind0BeforeKind1) {
  using R = antragsruecknahme_t;
  R record;
  // In pair i, kind 0 comes first but has the higher control, 61 + 2i, and kind 1 has 60 + 2i. For
  // example, pair 1 puts control 63 at 8 and control 62 at 12.
  ExpectGoldenImage(record, 28,
                    {{R::Stunden(0, 0), 0, 4, 61}, {R::Stunden(0, 1), 4, 4, 60}, {R::Stunden(1, 0), 8, 4, 63},
                     {R::Stunden(1, 1), 12, 4, 62}, {R::Stunden(2, 0), 16, 4, 65}, {R::Stunden(2, 1), 20, 4, 64},
                     {R::kText, 24, 4, 1}});
}

TEST(Edition2018PositionRecordsTest, BuildingSurveyIs182BytesWithMainBuildingsBehindTheRows) {
  using R = gebaeudeEinmessung_t;
  R record;
  std::vector<Placed> table;
  // Each row takes 14 bytes from 14r, so the shared block starts at 140 after ten rows. Row 2, for
  // example, spans 28 to 41. Its main-building word lies outside the row, at 162 + 4 = 166.
  for (size_t r = 0; r < R::kRows; ++r) {
    const auto at = static_cast<uint16_t>(14 * r);
    table.push_back({R::Row(r, R::kAnzahl), at, 2, 141});
    table.push_back({R::Row(r, R::kWert), static_cast<uint16_t>(at + 2), 4, 143});
    table.push_back({R::Row(r, R::kAnzahl2), static_cast<uint16_t>(at + 6), 2, 144});
    table.push_back({R::Row(r, R::kAnzahl3), static_cast<uint16_t>(at + 8), 2, 145});
    table.push_back({R::Row(r, R::kText), static_cast<uint16_t>(at + 10), 4, 146});
    table.push_back({R::Row(r, R::kHauptgebaeude), static_cast<uint16_t>(162 + 2 * r), 2, 142});
  }
  const std::vector<Placed> block = {{R::kVorhanden, 140, 2, 50}, {R::kWert2, 142, 2, 2},
                                     {R::kUE, 144, 2, 20001},     {R::kUN, 150, 2, 20004},
                                     {R::kWert200, 156, 2, 200},  {R::kWert53, 158, 2, 53},
                                     {R::kWert201, 160, 2, 201}};
  table.insert(table.end(), block.begin(), block.end());
  ExpectGoldenImage(record, 182, table);
}

// The site plan's unbound word at +16 and the reserved bytes are stored as they were loaded.
TEST(Edition2018PositionRecordsTest, SitePlanWord16SurvivesALoadAndAStore) {
  // The dialog reaches the store through the current-store pointer, which is cleared again at the
  // end.
  CRechAnsatz store;
  SetCurrentRechAnsatz(&store);
  // Everything is zero except the reserved byte 10, the word at +14 and the little-endian word
  // 0x1234 at 16 and 17.
  std::vector<uint8_t> loaded(lageplan_t::kSize, 0);
  loaded[10] = 0x5A;  // reserved
  loaded[14] = 0x07;
  loaded[16] = 0x34;
  loaded[17] = 0x12;
  // The keys 5 and 1 are the ones the dialog below is built with.
  ASSERT_EQ(store.PutBlock(5, 1, loaded.data(), loaded.size()), 0);

  CRechParDialog<lageplan_t> dialog(5, 1);
  ASSERT_TRUE(dialog.LoadBlock());
  lageplan_t& record = dialog.GetRecord();
  EXPECT_EQ(record.GetNumber(lageplan_t::kWort16), 0x1234);
  ASSERT_TRUE(record.SetNumber(lageplan_t::kAnzahl, 2));
  ASSERT_TRUE(record.SetNumber(lageplan_t::kWort14, 0));
  ASSERT_TRUE(dialog.StoreBlock());

  const uint8_t* stored = store.GetBlock(5, 1, nullptr, 0);
  ASSERT_NE(stored, nullptr);
  std::vector<uint8_t> expected = loaded;
  // Only the count at offset 4 and the word at 14 may change. The reserved byte 10 and the word at
  // 16 must come back as loaded.
  expected[4] = 2;
  expected[14] = 0;
  EXPECT_EQ(std::vector<uint8_t>(stored, stored + lageplan_t::kSize), expected);
  SetCurrentRechAnsatz(nullptr);
}

}  // namespace
