/*
 * Tests BuildFolderMenu, which searches a folder tree for files matching a pattern and builds a
 * popup menu. Each folder with a match becomes a submenu, each file becomes an item named without
 * its extension, and each item's id is its 1-based position in the paths array, which receives the
 * full paths in menu order. Folders without matches, dot folders and directory links are left out,
 * and a folder with no match or none at all gives nullptr.
 */
#include "base/FolderMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/Menu.h"

namespace {

std::string ItemText(HMENU menu, int position) {
  char text[64] = {};
  ::GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(FolderMenuTest, SortedItemsWithIdsOfTheirPathsAndNoEmptyFoldersOrLinks) {
  qv::test::TempDir dir;
  std::filesystem::create_directories(dir.Path("a"));
  std::filesystem::create_directories(dir.Path("b"));
  std::filesystem::create_directories(dir.Path(".hidden"));
  qv::test::WriteBytes(dir.Path("a/X.TXT"), "");
  qv::test::WriteBytes(dir.Path(".hidden/h.txt"), "");
  qv::test::WriteBytes(dir.Path("y.txt"), "");
  qv::test::WriteBytes(dir.Path("z.doc"), "");
  std::filesystem::create_directory_symlink(".", dir.Path("l"));

  CStringArray paths;
  HMENU menu = BuildFolderMenu("*.txt", dir.Path(), paths);
  ASSERT_TRUE(menu);
  ASSERT_EQ(::GetMenuItemCount(menu), 2);
  EXPECT_EQ(ItemText(menu, 0), "a");
  HMENU sub = ::GetSubMenu(menu, 0);
  ASSERT_TRUE(sub);
  EXPECT_EQ(ItemText(sub, 0), "X");
  EXPECT_EQ(::GetMenuItemID(sub, 0), 1u);
  EXPECT_EQ(ItemText(menu, 1), "y");
  EXPECT_EQ(::GetMenuItemID(menu, 1), 2u);
  ASSERT_EQ(paths.GetSize(), 2);
  EXPECT_EQ(paths.GetAt(0), CString(dir.Path("a/X.TXT")));
  EXPECT_EQ(paths.GetAt(1), CString(dir.Path("y.txt")));
  ::DestroyMenu(menu);

  EXPECT_EQ(BuildFolderMenu("*.txt", dir.Path("b"), paths), nullptr);
  EXPECT_EQ(BuildFolderMenu("*.txt", dir.Path("none"), paths), nullptr);
}

TEST(FolderMenuTest, PatternsMatchWithoutCase) {
  const struct {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"X.TXT", "*.txt", true}, {"a.txt.bak", "*.txt", false}, {"ab.txt", "?b.*", true},
      {"b.txt", "?b.*", false},  {"\xC4rger", "\xE4*", true},   {"", "*", true},
      {"abc", "a*c*", true},     {"abd", "a*c", false},
  };
  for (const auto& each : cases) EXPECT_EQ(MatchesPattern(each.name, each.pattern), each.match) << each.name;
}

}  // namespace
