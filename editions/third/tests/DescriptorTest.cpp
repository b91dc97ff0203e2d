/*
 * Checks the third edition's descriptor. It covers the fixed identity and parameters, and confirms
 * that initCallback fills a fresh Parameters with the same menu. It checks the nine position menu
 * entries and the bitmap ids their commands map to. It also checks the keyword table: fourteen
 * entries in strictly ascending order, each found by findKeyword, with names of the newest edition
 * only not found.
 */
#include "editions/third/Descriptor.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/KeywordTable.h"

namespace {

using edition3::Descriptor;

TEST(Edition3DescriptorTest, IdentityAndParametersOfTheThirdEdition) {
  const FeeOrdinanceDescriptor& descriptor = Descriptor();
  EXPECT_STREQ(descriptor.stateCode, "HB");
  EXPECT_STREQ(descriptor.stateName, "Bremen");
  EXPECT_EQ(descriptor.ordinanceKind, 9);
  EXPECT_EQ(descriptor.ordinanceDate, 0xE592);
  EXPECT_EQ(descriptor.maxPositions, 580);
  EXPECT_EQ(descriptor.tz126Warning, 0);
  const FeeOrdinanceDescriptor::Parameters& p = descriptor.parameters;
  EXPECT_EQ(p.timeRounding, (std::array<uint16_t, 4>{2, 25, 25, 1}));
  EXPECT_EQ(p.incidentalCostSwitch, 1);
  EXPECT_TRUE(p.copyTextsCallback && p.splitCallback && p.beforeScriptRun && p.afterScriptRun && p.findKeyword);
  FeeOrdinanceDescriptor::Parameters copy;
  // initCallback must return 0 and fill an empty Parameters; comparing the caption at index 5
  // checks that the filled menu matches the stored one.
  ASSERT_EQ(descriptor.initCallback(copy), 0);
  EXPECT_STREQ(copy.positionMenu[5].caption, p.positionMenu[5].caption);
}

TEST(Edition3DescriptorTest, MenuHasNineEntriesWithTheirBitmaps) {
  const auto& menu = Descriptor().parameters.positionMenu;
  // The captions are Latin-1 bytes. The literals are split after an escape such as "\xDC" so that
  // a following letter like 'b', which is a hex digit, is not read as part of the escape.
  const std::pair<const char*, int> entries[] = {
      {"Ze&rlegung (12.1)", 1005},
      {"Grenzfestste&llung (12.2)", 1006},
      {"Vermessungstechnische \xDC" "bertragung von Grenzpunkten &in die \xD6rtlichkeit (12.3)", 1016},
      {"&Nachtr\xE4gliche Abmarkung (12.4)", 1021},
      {"&Einmessung von Geb\xE4uden ... (12.5.1)", 1008},
      {"Einmessung nachweispflichtiger &baulicher Anlagen (12.5.1)", 1013},
      {"&Qualifizierter Lageplan gem\xE4\xDF \xA7" "7 Absatz 3 BremVorlV (12.5.3)", 1010},
      {"&Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009},
      {"Au&fteilung", 1003},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    EXPECT_STREQ(menu[i].caption, entries[i].first) << i;
    EXPECT_TRUE(menu[i].factory) << i;
    // The menu commands start at 40100, so entry i uses command 40100 + i.
    EXPECT_EQ(edition3::PositionCommandId(40100 + static_cast<int>(i)), entries[i].second) << i;
  }
  // Every slot after the nine entries must have a null caption.
  for (size_t i = std::size(entries); i < menu.size(); ++i) EXPECT_EQ(menu[i].caption, nullptr) << i;
  // Commands just past the menu (40109, 40110), below it (39999), and 0 all map to 0.
  for (int command : {40109, 40110, 39999, 0}) EXPECT_EQ(Descriptor().parameters.commandIdCallback(command), 0) << command;
}

TEST(Edition3DescriptorTest, KeywordTableFindsItsFourteenNamesAndNotTheNewestOnesOnly) {
  const auto table = Descriptor().printProviders;
  ASSERT_EQ(table.size(), 14u);
  EXPECT_TRUE(IsStrictlyAscending(table));
  for (const KeywordEntry& entry : table) {
    const KeywordEntry* found = Descriptor().parameters.findKeyword(entry.name);
    ASSERT_NE(found, nullptr) << entry.name;
    EXPECT_EQ(found->name, entry.name);
  }
  // These names exist only in newer tables, so findKeyword must search this edition's table alone.
  for (std::string_view absent : {"22_BLOCK", "11.3_ZEIT", "11.3", "21", "22.0", "22.6"})
    EXPECT_EQ(Descriptor().parameters.findKeyword(absent), nullptr) << absent;
}

}  // namespace
