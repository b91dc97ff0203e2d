/*
 * Tests the 2011 edition's descriptor against shared checks: its ordinance identity, title and
 * file names, its seven-entry position menu with tool-bar bitmaps, and the print-keyword table its
 * search uses. Each test reads the descriptor through Descriptor(), and the menu and bitmap checks
 * go through its parameters.
 */
#include "editions/e2011/Descriptor.h"

#include <gtest/gtest.h>

#include "editions/common/tests/DescriptorChecks.h"
#include "editions/e2011/PrintProviders.h"

namespace {

namespace descriptors = qv::test::descriptors;

using edition2011::Descriptor;

TEST(Edition2011DescriptorTest, IdentityTitleAndFileNames) {
  const FeeOrdinanceDescriptor& descriptor = Descriptor();
  descriptors::ExpectBremenOrdinance(descriptor);
  descriptors::ExpectPositionLimitAndTimeRounding(descriptor);
  descriptors::ExpectIdentityOfItsBuild(descriptor, QV_EDITION_DATE, QV_EDITION_DEMO);
  EXPECT_EQ(descriptor.tz126Warning, 0);

  FeeOrdinanceDescriptor::Parameters copy;
  // initCallback fills a separate Parameters object and must return 0; entry 2's caption in that
  // copy shows the menu reached it.
  ASSERT_EQ(descriptor.initCallback(copy), 0);
  EXPECT_STREQ(copy.positionMenu[2].caption, "Grenz&auskunft (12.3)");
}

TEST(Edition2011DescriptorTest, MenuOfSevenEntriesWithTheirBitmaps) {
  const auto& menu = Descriptor().parameters.positionMenu;
  const descriptors::MenuEntry entries[] = {
      {"Ze&rlegungsvermessung (12.1)", 1005},
      {"Grenzfestste&llungsvermessung (12.2)", 1006},
      {"Grenz&auskunft (12.3)", 1016},
      {"&Lageplan (12.4)", 1010},
      {"&Geb\xE4udeeinmessung (12.5)", 1008},
      {"Auskunft (14.2) / &Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009},
      {"Au&fteilung", 1003},
  };
  descriptors::ExpectMenuEntries(menu, entries, Descriptor().parameters.commandIdCallback);
  // The eighth entry's null caption ends the menu after the seven listed entries.
  EXPECT_EQ(menu[7].caption, nullptr);
  // These command ids lie outside the menu's commands and must map to no bitmap.
  descriptors::ExpectNoBitmap(Descriptor().parameters.commandIdCallback, {40107, 40109, 40099});
}

TEST(Edition2011DescriptorTest, FindsItsTenKeywordsAndNoOthers) {
  const auto table = edition2011::PrintProviders();
  ASSERT_EQ(table.size(), 10u);
  // Equal data pointers show the descriptor holds the very table PrintProviders returns, not a
  // copy of it.
  EXPECT_EQ(Descriptor().printProviders.data(), table.data());
  // The search must find exactly the ten table keywords; the four extra names must not be found.
  descriptors::ExpectSearchFindsTheTableOnly(Descriptor().parameters.findKeyword, table,
                                             {"SETSEPERATOR", "12.4_NACHTRAEGLICH", "12.5_GE", "22_BLOCK"});
}

}  // namespace
