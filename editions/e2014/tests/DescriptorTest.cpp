/*
 * Checks the 2014 edition's descriptor: its identity for this build, its callbacks, a parameter
 * set rebuilt by initCallback, the nine-entry position menu with bitmap ids, and a keyword table
 * that finds only its own fourteen names.
 */
#include "editions/e2014/Descriptor.h"

#include <gtest/gtest.h>

#include "editions/common/tests/DescriptorChecks.h"

namespace {

namespace descriptors = qv::test::descriptors;

using edition2014::Descriptor;

TEST(Edition2014DescriptorTest, IdentityAndParametersOfTheThirdEdition) {
  const FeeOrdinanceDescriptor& descriptor = Descriptor();
  descriptors::ExpectBremenIdentity(descriptor);
  descriptors::ExpectIdentityOfItsBuild(descriptor, QV_EDITION_DATE, QV_EDITION_DEMO);
  EXPECT_EQ(descriptor.tz126Warning, 0);
  const FeeOrdinanceDescriptor::Parameters& p = descriptor.parameters;
  EXPECT_TRUE(p.copyTextsCallback && p.splitCallback && p.beforeScriptRun && p.afterScriptRun && p.findKeyword);
  FeeOrdinanceDescriptor::Parameters copy;
  // initCallback fills a fresh Parameters and returns 0. Captions are compared by content, so the
  // copy need not share the descriptor's strings.
  ASSERT_EQ(descriptor.initCallback(copy), 0);
  EXPECT_STREQ(copy.positionMenu[5].caption, p.positionMenu[5].caption);
}

TEST(Edition2014DescriptorTest, MenuHasNineEntriesWithTheirBitmaps) {
  const auto& menu = Descriptor().parameters.positionMenu;
  const descriptors::MenuEntry entries[] = {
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
  descriptors::ExpectMenuEntries(menu, entries, edition2014::PositionCommandId);
  // Every slot after the nine entries has a null caption.
  for (size_t i = std::size(entries); i < menu.size(); ++i) EXPECT_EQ(menu[i].caption, nullptr) << i;
  // These command ids, 0 among them, get no bitmap.
  descriptors::ExpectNoBitmap(Descriptor().parameters.commandIdCallback, {40109, 40110, 39999, 0});
}

TEST(Edition2014DescriptorTest, KeywordTableFindsItsFourteenNamesAndNotTheNewestOnesOnly) {
  const auto table = Descriptor().printProviders;
  ASSERT_EQ(table.size(), 14u);
  // Names found only in other editions' tables must not be found through this edition's search.
  descriptors::ExpectSearchFindsTheTableOnly(Descriptor().parameters.findKeyword, table,
                                             {"22_BLOCK", "11.3_ZEIT", "11.3", "21", "22.0", "22.6"});
}

}  // namespace
