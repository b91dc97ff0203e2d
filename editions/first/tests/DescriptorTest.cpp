/*
 * Tests the first edition's descriptor: its identity values, the title and template name derived
 * from them, the seven-entry position menu with tool-bar bitmaps, and the keyword table.
 */
#include "editions/first/Descriptor.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/Datum.h"
#include "calc/KoInfo.h"
#include "editions/first/PrintProviders.h"
#include "engine/EditionFiles.h"
#include "engine/EditionIdentity.h"

namespace {

using edition1::Descriptor;

TEST(Edition1DescriptorTest, IdentityTitleAndFileNames) {
  const FeeOrdinanceDescriptor& descriptor = Descriptor();
  EXPECT_STREQ(descriptor.stateCode, "HB");
  EXPECT_EQ(descriptor.ordinanceKind, 9);
  EXPECT_EQ(descriptor.ordinanceDate, 0xD931);
  EXPECT_EQ(descriptor.tz126Warning, 0);
  EXPECT_EQ(descriptor.parameters.incidentalCostSwitch, 1);
  EXPECT_EQ(static_cast<std::string_view>(CKoInfo(9, CDatum(descriptor.ordinanceDate)).GetBezeichnung()),
            "Bremen, September 2008");
  // The running ordinance is swapped in only for the file name and then restored, so later tests
  // see the previous one.
  const FeeOrdinanceDescriptor* before = GetFeeOrdinance();
  SetFeeOrdinance(&descriptor);
  // This name must match the template DemoFilesTest opens.
  EXPECT_EQ(MakeKoFileName(RunningEdition(), "RTX", false), "QVHB0908.RTX");
  SetFeeOrdinance(before);
}

TEST(Edition1DescriptorTest, MenuOfSevenEntriesWithTheirBitmaps) {
  const auto& menu = Descriptor().parameters.positionMenu;
  const struct {
    const char* caption;
    int bitmap;
  } entries[] = {
      {"Ze&rlegungsvermessung (12.1)", 1005},
      {"Grenzfestste&llungsvermessung (12.2)", 1006},
      {"Geb\xE4ude&absteckung (12.3)", 1013},
      {"&Lageplan (12.4)", 1010},
      {"&Geb\xE4udeeinmessung (12.5)", 1008},
      {"Auskunft (14.2) / &Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009},
      {"Au&fteilung", 1003},
  };
  // Menu entry i belongs to command 40100 + i, so entry 2, the setting-out, has command 40102 and
  // bitmap 1013.
  for (size_t i = 0; i < std::size(entries); ++i) {
    EXPECT_STREQ(menu[i].caption, entries[i].caption) << i;
    EXPECT_EQ(Descriptor().parameters.commandIdCallback(40100 + static_cast<int>(i)), entries[i].bitmap) << i;
    EXPECT_TRUE(menu[i].factory) << i;
  }
  // A null caption ends the menu after seven entries.
  EXPECT_EQ(menu[7].caption, nullptr);
  for (int command : {40107, 40109}) EXPECT_EQ(Descriptor().parameters.commandIdCallback(command), 0) << command;
}

TEST(Edition1DescriptorTest, FindsItsElevenKeywordsAndNoOthers) {
  const auto table = edition1::PrintProviders();
  ASSERT_EQ(table.size(), 11u);
  EXPECT_TRUE(IsStrictlyAscending(table));
  // The descriptor must hold this very table, not a copy, shown by the equal data pointers.
  EXPECT_EQ(Descriptor().printProviders.data(), table.data());
  for (const KeywordEntry& entry : table) EXPECT_NE(Descriptor().parameters.findKeyword(entry.name), nullptr) << entry.name;
  // Keywords of other editions must not be found.
  for (std::string_view absent : {"12.5_GE", "SETSEPERATOR", "12.4_NACHTRAEGLICH"})
    EXPECT_EQ(Descriptor().parameters.findKeyword(absent), nullptr) << absent;
}

}  // namespace
