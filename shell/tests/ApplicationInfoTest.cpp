/*
 * Tests ApplicationInfo: the version text, the completion of a two-digit first year, and range
 * checks that hold for the setters but not the getters.
 */
#include "shell/ApplicationInfo.h"

#include <gtest/gtest.h>

#include "base/ZANException.h"

namespace {

TEST(ApplicationInfoTest, FormatVersionTextAddsSuffixAndSubBuildWhenSet) {
  ApplicationInfo info;
  info.SetInfoString(ApplicationInfo::kVersion, "4.3");
  info.SetInfoNumber(ApplicationInfo::kBuild, 6324);
  EXPECT_EQ(info.FormatVersionText(), "4.3 (6324)");
  info.SetInfoString(ApplicationInfo::kSubBuild, "2");
  info.SetInfoString(ApplicationInfo::kVersionSuffix, "b");
  // The suffix follows the version and the sub build follows the build after a dot.
  EXPECT_EQ(info.FormatVersionText(), "4.3b (6324.2)");
}

TEST(ApplicationInfoTest, FirstYearCompletesTwoDigits) {
  const struct {
    const char* entry;
    int year;
  } cases[] = {{"99", 1999}, {"49", 2049}, {"100", 100}, {"84", 1984}, {"50", 1950}};
  for (const auto& c : cases) {
    ApplicationInfo info;
    info.SetInfoString(ApplicationInfo::kFirstYear, c.entry);
    EXPECT_EQ(info.FirstYear(), c.year) << c.entry;
  }
}

TEST(ApplicationInfoTest, EntriesOutsideTheTenAreRefusedBySettersOnly) {
  ApplicationInfo info;
  // Indices 10 and -1 throw on set, while the getters answer nullptr and 0 for 10.
  EXPECT_THROW(info.SetInfoString(10, "x"), CZANException);
  EXPECT_THROW(info.SetInfoNumber(-1, 1), CZANException);
  EXPECT_EQ(info.GetInfoString(10), nullptr);
  EXPECT_EQ(info.GetInfoNumber(10), 0);
  // Entry 5 falls back to string 183, which the program does not hold.
  EXPECT_STREQ(info.GetInfoString(ApplicationInfo::kFromString183), "");
}

}  // namespace
