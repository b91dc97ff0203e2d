/*
 * Checks CreateDirectoryTree with both separator kinds and a trailing one. It answers false when
 * every level already exists, even when matched without case. It also answers false below a plain
 * file and for an empty path.
 */
#include "base/SystemFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/tests/TestSupport.h"

namespace {

TEST(CreateDirectoryTree, CreatesEveryMissingLevelOnce) {
  qv::test::TempDir dir;
  EXPECT_TRUE(CreateDirectoryTree(dir.Path("a/b\\c\\").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("a/b/c")));
  EXPECT_FALSE(CreateDirectoryTree(dir.Path("a/b/c").c_str()));  // it exists already
  EXPECT_FALSE(CreateDirectoryTree(dir.Path("A/B").c_str()));    // found without case
  EXPECT_TRUE(CreateDirectoryTree(dir.Path("a/b/d").c_str()));

  qv::test::WriteBytes(dir.Path("datei"), "");
  EXPECT_FALSE(CreateDirectoryTree(dir.Path("datei/x").c_str()));
  EXPECT_FALSE(CreateDirectoryTree(""));
}

}  // namespace
