/*
 * Tests the second edition's descriptor. They check its identity fields, parameters and the title
 * derived from kind and date. They check the file name built while the edition is the running one,
 * the seven-entry position menu with its bitmaps, and that the keyword lookup finds exactly the
 * ten own keywords.
 */
#include "editions/second/Descriptor.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/Datum.h"
#include "calc/KoInfo.h"
#include "editions/second/PrintProviders.h"
#include "engine/EditionFiles.h"
#include "engine/EditionIdentity.h"

namespace {

using edition2::Descriptor;

TEST(Edition2DescriptorTest, IdentityTitleAndFileNames) {
  const FeeOrdinanceDescriptor& descriptor = Descriptor();
  EXPECT_STREQ(descriptor.stateCode, "HB");
  EXPECT_EQ(descriptor.ordinanceKind, 9);
  EXPECT_EQ(descriptor.ordinanceDate, 0xDEB9);
  EXPECT_EQ(descriptor.tz126Warning, 0);
  EXPECT_EQ(descriptor.maxPositions, 580);
  EXPECT_EQ(descriptor.parameters.timeRounding, (std::array<uint16_t, 4>{2, 25, 25, 1}));
  EXPECT_EQ(descriptor.parameters.incidentalCostSwitch, 1);
  // The title comes from the ordinance kind together with the descriptor's date code.
  EXPECT_EQ(static_cast<std::string_view>(CKoInfo(9, CDatum(descriptor.ordinanceDate)).GetBezeichnung()),
            "Bremen, Mai 2011");

  // The file name is derived from the running edition, so this descriptor is installed first and
  // the previous one restored afterwards. EXPECT_EQ does not abort the test, so the restore always
  // runs.
  const FeeOrdinanceDescriptor* before = GetFeeOrdinance();
  SetFeeOrdinance(&descriptor);
  EXPECT_EQ(MakeKoFileName(RunningEdition(), "TSF", false), "QVHB0511.TSF");
  SetFeeOrdinance(before);

  // initCallback fills a separate Parameters object; the check on entry 2 shows the menu captions
  // reach the copy.
  FeeOrdinanceDescriptor::Parameters copy;
  ASSERT_EQ(descriptor.initCallback(copy), 0);
  EXPECT_STREQ(copy.positionMenu[2].caption, "Grenz&auskunft (12.3)");
}

TEST(Edition2DescriptorTest, MenuOfSevenEntriesWithTheirBitmaps) {
  const auto& menu = Descriptor().parameters.positionMenu;
  const struct {
    const char* caption;
    int bitmap;
  } entries[] = {
      {"Ze&rlegungsvermessung (12.1)", 1005},
      {"Grenzfestste&llungsvermessung (12.2)", 1006},
      {"Grenz&auskunft (12.3)", 1016},
      {"&Lageplan (12.4)", 1010},
      {"&Geb\xE4udeeinmessung (12.5)", 1008},
      {"Auskunft (14.2) / &Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009},
      {"Au&fteilung", 1003},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    EXPECT_STREQ(menu[i].caption, entries[i].caption) << i;
    // Command 40100 + i must map to the i-th bitmap, for example 40100 to 1005 and 40106 to 1003.
    EXPECT_EQ(Descriptor().parameters.commandIdCallback(40100 + static_cast<int>(i)), entries[i].bitmap) << i;
    EXPECT_TRUE(menu[i].factory) << i;
  }
  // The entry after the seventh has a null caption.
  EXPECT_EQ(menu[7].caption, nullptr);
  // 40107 and 40109 lie past the last command and 40099 lies below the first; each must give 0.
  for (int command : {40107, 40109, 40099}) EXPECT_EQ(Descriptor().parameters.commandIdCallback(command), 0) << command;
}

TEST(Edition2DescriptorTest, FindsItsTenKeywordsAndNoOthers) {
  const auto table = edition2::PrintProviders();
  ASSERT_EQ(table.size(), 10u);
  EXPECT_TRUE(IsStrictlyAscending(table));
  // The descriptor must expose the very array PrintProviders returns, not a copy.
  EXPECT_EQ(Descriptor().printProviders.data(), table.data());
  for (const KeywordEntry& entry : table) {
    const KeywordEntry* found = Descriptor().parameters.findKeyword(entry.name);
    ASSERT_NE(found, nullptr) << entry.name;
    EXPECT_EQ(found->name, entry.name);
  }
  // These names must not be found.
  for (std::string_view absent : {"SETSEPERATOR", "12.4_NACHTRAEGLICH", "12.5_GE", "22_BLOCK"})
    EXPECT_EQ(Descriptor().parameters.findKeyword(absent), nullptr) << absent;
}

}  // namespace
