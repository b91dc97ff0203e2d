/*
 * Checks that version information read for a null module carries the build's version and product
 * name, and that a failed read for another module leaves every text empty.
 */
#include "engine/FileVersionInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(FileVersionInfoTest, TheAboutBoxReadsTheBuildsVersionThroughCreateFromModuleOfNull) {
  CFileVersionInfo info;
  ASSERT_TRUE(info.CreateFromModule(nullptr));
  EXPECT_EQ(info.GetFileVersion(), QV_FILE_VERSION);
  EXPECT_EQ(info.GetText(CFileVersionInfo::kProductVersion), QV_FILE_VERSION);
  EXPECT_EQ(info.GetText(CFileVersionInfo::kProductName), "Quovel");

  EXPECT_FALSE(info.CreateFromModule("other.exe"));
  for (int text = 0; text < CFileVersionInfo::kTextCount; ++text)
    EXPECT_EQ(info.GetText(static_cast<CFileVersionInfo::Text>(text)), "") << text;
}

}  // namespace
