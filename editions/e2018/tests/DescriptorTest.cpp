/*
 * Checks the 2018 edition's fee ordinance descriptor. The checks cover its identity and
 * parameters, and the init callback filling a fresh Parameters so it agrees with the descriptor's.
 * They also cover the position menu's captions and empty tail, the mapping from position commands
 * to bitmap ids, the exact keyword search over a strictly ascending table, and the parcel cursor
 * reset run before a script. The split tests drive the split callback against the shared bearer
 * table, which each test's TearDown releases.
 */
#include "editions/e2018/Descriptor.h"

#include <gtest/gtest.h>

#include <string_view>

#include "editions/common/tests/DescriptorChecks.h"
#include "editions/e2018/PrintProviders.h"
#include "engine/AnsatzKopf.h"
#include "engine/Kostentraeger.h"
#include "engine/ScriptServices.h"

namespace {

namespace descriptors = qv::test::descriptors;

using edition2018::Descriptor;

TEST(Edition2018DescriptorTest, IdentityAndParametersOfTheNewestEdition) {
  const FeeOrdinanceDescriptor& descriptor = Descriptor();
  descriptors::ExpectBremenIdentity(descriptor);
  descriptors::ExpectIdentityOfItsBuild(descriptor, QV_EDITION_DATE, QV_EDITION_DEMO);
  EXPECT_EQ(descriptor.tz126Warning, 1);
  EXPECT_EQ(descriptor.parameters.lumpSumSwitch, 0);
  // The named hooks are null in every edition.
  const FeeOrdinanceDescriptor::Parameters& p = descriptor.parameters;
  EXPECT_FALSE(p.calcPrintHook || p.positionResultHook || p.timeBillingHook || p.menuHook ||
               p.editionCommandHook || p.afterDocumentHook || p.loadedAnsatzHook || p.calculatorHook);

  FeeOrdinanceDescriptor::Parameters copy;
  ASSERT_TRUE(descriptor.initCallback);
  // The callback fills a default-constructed Parameters and returns 0. Its fields are then
  // compared with the descriptor's own, except the incidental cost switch, which is checked as 1.
  EXPECT_EQ(descriptor.initCallback(copy), 0);
  EXPECT_EQ(copy.timeRounding, p.timeRounding);
  EXPECT_EQ(copy.incidentalCostSwitch, 1);
  EXPECT_STREQ(copy.positionMenu[0].caption, p.positionMenu[0].caption);
  EXPECT_EQ(copy.commandIdCallback(40100), 1005);
}

TEST(Edition2018DescriptorTest, MenuHasElevenEntriesThenNullCaptions) {
  const auto& menu = Descriptor().parameters.positionMenu;
  const char* const captions[] = {
      "Ze&rlegung (12.1)",
      "Grenzfestste&llung (12.2)",
      "Vermessungstechnische \xDC" "bertragung von Grenzpunkten &in die \xD6rtlichkeit (12.3)",
      "&Nachtr\xE4gliche Abmarkung (12.4)",
      "&Einmessung von Geb\xE4uden ... (12.5.1)",
      "&Qualifizierter Lageplan gem\xE4\xDF \xA7" "7 Absatz 3 BremVorlV (12.5.3)",
      "&Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)",
      "&Pr\xE4sentationsausgaben (21)",
      "&Digitale Geobasisdaten (22)",
      "Antragsr&\xFC" "cknahme (11.3)",
      "Au&fteilung",
  };
  // The menu has 14 slots: 11 captions, then 3 null entries.
  ASSERT_EQ(menu.size(), 14u);
  for (size_t i = 0; i < std::size(captions); ++i) EXPECT_STREQ(menu[i].caption, captions[i]) << i;
  for (size_t i = std::size(captions); i < menu.size(); ++i) EXPECT_EQ(menu[i].caption, nullptr) << i;
  // The byte after "&Pr" is the single byte 0xE4, so the caption holds one byte per letter rather
  // than a multi-byte sequence.
  EXPECT_EQ(std::string_view(menu[7].caption)[3], '\xE4');  // "&Pr\xE4sentationsausgaben (21)"
}

TEST(Edition2018DescriptorTest, PositionCommandIdGivesEachCommandsBitmapAndZeroOutside) {
  // Commands 40100 to 40110 each map to one bitmap id. The neighbours 40111 and 39999, and 0, map
  // to 0.
  const std::pair<int, int> cases[] = {{40100, 1005}, {40101, 1006}, {40102, 1016}, {40103, 1021},
                                       {40104, 1008}, {40105, 1010}, {40106, 1009}, {40107, 1020},
                                       {40108, 1017}, {40109, 1015}, {40110, 1003}, {40111, 0},
                                       {39999, 0},    {0, 0}};
  for (const auto& [command, bitmap] : cases) EXPECT_EQ(edition2018::PositionCommandId(command), bitmap) << command;
  EXPECT_EQ(Descriptor().parameters.commandIdCallback(40110), 1003);
}

TEST(Edition2018DescriptorTest, FindKeywordSearchesTheEditionsTableExactly) {
  EXPECT_TRUE(IsStrictlyAscending(edition2018::PrintProviders()));
  // The search over a table shaped like the edition's.
  int hits = 0;
  // "12.1_" sorts after "12.1" because the shorter name is a prefix of it. The first provider
  // returns true only on its first call, so calling it once proves the right entry was found.
  const KeywordEntry table[] = {{"12.1", [&hits](int) { return ++hits == 1; }}, {"12.1_", [](int) { return false; }},
                                {"12.2", {}}};
  ASSERT_TRUE(IsStrictlyAscending(table));
  const KeywordEntry* plain = FindInNameTable("12.1", table);
  const KeywordEntry* underscore = FindInNameTable("12.1_", table);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(underscore, nullptr);
  EXPECT_NE(plain, underscore);
  EXPECT_TRUE(plain->provider(0));
  EXPECT_FALSE(underscore->provider(0));
  // A trailing blank, the prefix "12." and the empty string all miss, so the lookup matches whole
  // names only.
  for (const char* absent : {"12.1 ", "netto", "99", "12.", ""}) EXPECT_EQ(FindInNameTable(absent, table), nullptr) << absent;

  // Swapping the first two entries puts "12.1_" before "12.1", which breaks the ascending order.
  const KeywordEntry swapped[] = {table[1], table[0], table[2]};
  EXPECT_FALSE(IsStrictlyAscending(swapped));

  // The descriptor's search is that of the edition's table.
  for (const char* name : {"12.1", "netto", "ANTEIL"}) EXPECT_EQ(Descriptor().parameters.findKeyword(name), edition2018::FindKeyword(name));
  EXPECT_EQ(Descriptor().printProviders.data(), edition2018::PrintProviders().data());
}

// The cursor starts at 400, as the program starts with it, and is set back afterwards so later
// tests see that value again.
TEST(Edition2018DescriptorTest, EveryRunStartsTheParcelCursorAtZero) {
  EXPECT_EQ(edition2018::ParcelCursor(), 400);
  Descriptor().parameters.beforeScriptRun();
  EXPECT_EQ(edition2018::ParcelCursor(), 0);
  edition2018::ParcelCursor() = 400;
}

class Edition2018SplitTest : public testing::Test {
 protected:
  // Releasing the bearer table makes each split test start with no bearers.
  void TearDown() override { FreeKostentraeger(); }
  int Split(int code, int kind, char* text = nullptr) { return Descriptor().parameters.splitCallback(code, kind, text); }
};

TEST_F(Edition2018SplitTest, NoSplitKindOfItsOwnIsNamed) {
  for (int kind = 3; kind <= 6; ++kind) {
    // The buffer is prefilled with "stale" to show that the callback clears the name rather than
    // leaving it untouched.
    char text[32] = "stale";
    EXPECT_EQ(Split(-3, kind, text), 0);
    EXPECT_STREQ(text, "") << kind;
  }
}

// Two bearers entered with share 0 under split kind 0 are given kind 1 and a share of 100 each.
// The header bearer 1 is replaced by -1.
TEST_F(Edition2018SplitTest, ANewTableOfTwoBearersIsSplitEquallyWithoutAHeaderBearer) {
  ASSERT_TRUE(SetKostentraeger(1, 50, 0));
  ASSERT_TRUE(SetKostentraeger(2, 51, 0));
  UpdateKostentraegerAnzahl();
  SetAufteilungsart(0);
  SetKopfKostentraeger(1);
  EXPECT_EQ(Split(-1, 0), 0);
  EXPECT_EQ(GetAufteilungsart(), 1);
  EXPECT_EQ(GetKostentraegerAnteil(1), 100);
  EXPECT_EQ(GetKostentraegerAnteil(2), 100);
  EXPECT_EQ(GetKopfKostentraeger(), -1);
}

// With exactly one bearer, the header bearer changes from -1 to that bearer, 1.
TEST_F(Edition2018SplitTest, ASingleBearerBecomesTheHeadersBearer) {
  ASSERT_TRUE(SetKostentraeger(1, 50, 0));
  UpdateKostentraegerAnzahl();
  SetKopfKostentraeger(-1);
  Split(-1, 0);
  EXPECT_EQ(GetKopfKostentraeger(), 1);
}

TEST_F(Edition2018SplitTest, ABearersShareUnderAnyKindIsZero) {
  // With an empty bearer table, asking for bearer 2 under kind 3 or bearer 1 under kind 6 gives a
  // share of 0.
  EXPECT_EQ(Split(2, 3), 0);
  EXPECT_EQ(Split(1, 6), 0);
}

}  // namespace
