/*
 * Checks the 2008 descriptor: its ordinance and identity, the seven position menu entries with
 * their bitmaps, and that its keyword search finds exactly the eleven keywords of PrintProviders.
 */
#include "editions/e2008/Descriptor.h"

#include <gtest/gtest.h>

#include "editions/common/tests/DescriptorChecks.h"
#include "editions/e2008/PrintProviders.h"

namespace {

namespace descriptors = qv::test::descriptors;

using edition2008::Descriptor;

TEST(Edition2008DescriptorTest, IdentityTitleAndFileNames) {
  const FeeOrdinanceDescriptor& descriptor = Descriptor();
  descriptors::ExpectBremenOrdinance(descriptor);
  descriptors::ExpectIdentityOfItsBuild(descriptor, QV_EDITION_DATE, QV_EDITION_DEMO);
  EXPECT_EQ(descriptor.tz126Warning, 0);
}

TEST(Edition2008DescriptorTest, MenuOfSevenEntriesWithTheirBitmaps) {
  const auto& menu = Descriptor().parameters.positionMenu;
  const descriptors::MenuEntry entries[] = {
      {"Ze&rlegungsvermessung (12.1)", 1005},
      {"Grenzfestste&llungsvermessung (12.2)", 1006},
      {"Geb\xE4ude&absteckung (12.3)", 1013},
      {"&Lageplan (12.4)", 1010},
      {"&Geb\xE4udeeinmessung (12.5)", 1008},
      {"Auskunft (14.2) / &Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)", 1009},
      {"Au&fteilung", 1003},
  };
  descriptors::ExpectMenuEntries(menu, entries, Descriptor().parameters.commandIdCallback);
  // Seven entries, so the eighth slot ends the menu with a null caption.
  EXPECT_EQ(menu[7].caption, nullptr);
  descriptors::ExpectNoBitmap(Descriptor().parameters.commandIdCallback, {40107, 40109});
}

TEST(Edition2008DescriptorTest, FindsItsElevenKeywordsAndNoOthers) {
  const auto table = edition2008::PrintProviders();
  ASSERT_EQ(table.size(), 11u);
  EXPECT_TRUE(IsStrictlyAscending(table));
  // The descriptor must hold the very table PrintProviders returns, not a copy.
  EXPECT_EQ(Descriptor().printProviders.data(), table.data());
  // Each name of the table must be found through the descriptor's own search.
  for (const KeywordEntry& entry : table) EXPECT_NE(Descriptor().parameters.findKeyword(entry.name), nullptr) << entry.name;
  // Names outside this edition's table must not be found.
  descriptors::ExpectNotFound(Descriptor().parameters.findKeyword, {"12.5_GE", "SETSEPERATOR", "12.4_NACHTRAEGLICH"});
}

}  // namespace
