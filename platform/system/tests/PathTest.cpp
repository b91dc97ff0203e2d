/*
 * Tests how program paths become local ones. MapPath maps drive letters through QV_DRIVE_<letter>
 * and network shares through QV_SHARE_<server>_<share>. FindExisting and MapPathForWriting match
 * existing names on disk without case. The text helpers join and split paths, and the folder
 * helpers must make folders with the given mode and refuse links in their place. ScopedEnv sets or
 * unsets a variable for its scope only.
 */
#include "platform/system/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/Literal.h"
#include "platform/runtime/tests/TestSupport.h"

using namespace qv::literals;
using qv::test::ScopedEnv;
using qv::test::TempDir;
using ::testing::HasSubstr;

namespace {

TEST(MapPath, DrivePathIsRefusedUntilItsDriveHasAFolder) {
  {
    ScopedEnv unset("QV_DRIVE_C", std::nullopt);
    const qv::PathResult refused = qv::MapPath("C:\\data\\x.ini");
    EXPECT_FALSE(refused);
    // A refused drive path must name both the drive and the variable that would map it.
    EXPECT_THAT(refused.error, HasSubstr("Laufwerk C:"));
    EXPECT_THAT(refused.error, HasSubstr("QV_DRIVE_C"));
  }
  ScopedEnv drive("QV_DRIVE_C", "/srv/q");
  const qv::PathResult mapped = qv::MapPath("C:\\data\\x.ini");
  ASSERT_TRUE(mapped) << mapped.error;
  EXPECT_EQ(mapped.path, "/srv/q/data/x.ini");
}

TEST(MapPath, Forms) {
  ScopedEnv drive("QV_DRIVE_D", "/mnt/d/");
  ScopedEnv umlaut("QV_DRIVE_U", "/srv/\xC3\xA4");  // "ä" in UTF-8
  // The share "\\fs-1\daten$" is looked up under this name: server and share in upper case, with
  // "-" and "$" each turned into "_".
  ScopedEnv share("QV_SHARE_FS_1_DATEN_", "/mnt/daten");
  ScopedEnv emptyDrive("QV_DRIVE_E", "");
  struct Case {
    std::string_view path;
    std::string_view local;  // empty: refused
  };
  const Case cases[] = {
      {"d:\\a\\b.ini", "/mnt/d/a/b.ini"},  // the letter in either case
      {"D:/a/b.ini", "/mnt/d/a/b.ini"},
      {"D:a\\b.ini", "/mnt/d/a/b.ini"},
      {"D:", "/mnt/d/"},
      {"D:\\a\\.\\..\\..\\etc\\x", "/mnt/d/etc/x"},  // ".." stops at the drive's root
      {"\\\\fs-1\\daten$\\..\\x", "/mnt/daten/x"},
      {"U:\\x", "/srv/\xE4/x"},  // the variable's value becomes 1252 text
      {"E:\\x", ""},             // an empty setting is no setting
      {"\\\\fs-1\\daten$\\a\\b.txt", "/mnt/daten/a/b.txt"},
      {"//FS-1/Daten$/a", "/mnt/daten/a"},
      {"\\\\fs-1\\other\\a", ""},
      {"\\\\fs-1", ""},
      {"/abs\\dir/x.ini", "/abs/dir/x.ini"},
      {"rel\\dir\\x.ini", "rel/dir/x.ini"},
  };
  for (const Case& c : cases) {
    const qv::PathResult mapped = qv::MapPath(c.path);
    if (c.local.empty()) {
      EXPECT_FALSE(mapped) << c.path;
      // A refused path also carries no path text at all.
      EXPECT_TRUE(mapped.path.empty()) << c.path;
    } else {
      EXPECT_EQ(mapped.path, c.local) << c.path << ": " << mapped.error;
    }
  }
  // The error for an unknown share names the variable that would map it.
  EXPECT_THAT(qv::MapPath("\\\\fs-1\\other\\a").error, HasSubstr("QV_SHARE_FS_1_OTHER"));
}

TEST(FindExisting, FallsBackToTheSpellingOnDiskAtEveryLevel) {
  TempDir dir;
  qv::test::WriteBytes(dir.Path("qvhb1218.ini"), "");
  ASSERT_EQ(mkdir(dir.Path("Rechnung").c_str(), 0700), 0);
  qv::test::WriteBytes(dir.Path("Rechnung/\xC3\x84pfel.txt"), "");  // "Äpfel.txt" in UTF-8
  qv::test::WriteBytes(dir.Path("a.ini"), "");
  qv::test::WriteBytes(dir.Path("A.INI"), "");

  EXPECT_EQ(qv::FindExisting(dir.Path("QVHB1218.INI")), dir.Path("qvhb1218.ini"));
  // Each level matches without case: "RECHNUNG" finds "Rechnung", and the 1252 name matches the
  // UTF-8 name on disk, coming back in 1252 as spelled there.
  EXPECT_EQ(qv::FindExisting(dir.Path("RECHNUNG\\\xE4PFEL.TXT")), dir.Path("Rechnung/\xC4pfel.txt"));
  EXPECT_EQ(qv::FindExisting(dir.Path("a.ini")), dir.Path("a.ini"));  // the exact name wins
  // "A.INI" is the smaller match because upper-case letters come first in byte order.
  EXPECT_EQ(qv::FindExisting(dir.Path("A.ini")), dir.Path("A.INI"));  // else the smallest match
  EXPECT_EQ(qv::FindExisting(dir.Path("missing.ini")), std::nullopt);
  // A missing folder level gives nothing, just like a missing file.
  EXPECT_EQ(qv::FindExisting(dir.Path("missing/qvhb1218.ini")), std::nullopt);

  ScopedEnv drive("QV_DRIVE_Q", dir.Path());
  EXPECT_EQ(qv::FindExisting("Q:\\QVHB1218.INI"), dir.Path("qvhb1218.ini"));
  ScopedEnv unset("QV_DRIVE_Q", std::nullopt);
  // With the drive unmapped, the same path gives nothing instead of a match.
  EXPECT_EQ(qv::FindExisting("Q:\\QVHB1218.INI"), std::nullopt);
}

TEST(MapPathForWriting, KeepsTheSpellingOfExistingFoldersAndTheNewNamesAsGiven) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.Path("Daten").c_str(), 0700), 0);
  // The existing folder takes its spelling on disk, while the new file keeps "Neu.ini" as given.
  EXPECT_EQ(qv::MapPathForWriting(dir.Path("DATEN/Neu.ini")).path, dir.Path("Daten/Neu.ini"));
  // "NEU" does not exist, so it and every level below it keep the given spelling.
  EXPECT_EQ(qv::MapPathForWriting(dir.Path("daten/NEU/x.ini")).path, dir.Path("Daten/NEU/x.ini"));
  ASSERT_EQ(mkdir(dir.Path("Daten/Unter").c_str(), 0700), 0);
  EXPECT_EQ(qv::MapPathForWriting(dir.Path("daten/UNTER/x.ini")).path, dir.Path("Daten/Unter/x.ini"));
  EXPECT_EQ(qv::MapPathForWriting(dir.Path("Daten/Unter/x.ini")).path, dir.Path("Daten/Unter/x.ini"));
  // Relative to the working folder.
  const std::string previous = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  // A relative path stays relative: backslashes become slashes, and each existing level takes its
  // spelling on disk.
  EXPECT_EQ(qv::MapPathForWriting("DATEN\\unter\\x.ini").path, "Daten/Unter/x.ini");
  EXPECT_EQ(qv::MapPathForWriting("neu.ini").path, "neu.ini");
  ASSERT_EQ(chdir(previous.c_str()), 0);
  ScopedEnv unset("QV_DRIVE_Q", std::nullopt);
  EXPECT_FALSE(qv::MapPathForWriting("Q:\\x.ini"));
}

TEST(PathText, JoinAndSplit) {
  EXPECT_EQ(qv::JoinPath("a", "b.ini"), "a/b.ini");
  EXPECT_EQ(qv::JoinPath("a/", "b.ini"), "a/b.ini");
  // A backslash also counts as an ending separator, so no slash is added after it.
  EXPECT_EQ(qv::JoinPath("a\\", "b.ini"), "a\\b.ini");
  EXPECT_EQ(qv::JoinPath("", "b.ini"), "b.ini");
  // A second part that is absolute, by "/" or by a drive, replaces the first entirely.
  EXPECT_EQ(qv::JoinPath("a", "/b.ini"), "/b.ini");
  EXPECT_EQ(qv::JoinPath("a", "C:\\b.ini"), "C:\\b.ini");

  struct Case {
    std::string_view path, drive, folder, name, extension;
  };
  const Case cases[] = {
      {"C:\\data\\x.ini", "C:", "\\data\\", "x", ".ini"},
      {"/a/b.c/d", "", "/a/b.c/", "d", ""},
      {"x.tar.gz", "", "", "x.tar", ".gz"},
      {"a\\b/", "", "a\\b/", "", ""},
      {"D:x.", "D:", "", "x", "."},
  };
  for (const Case& c : cases) {
    const qv::PathParts parts = qv::SplitPath(c.path);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(EnsureFolder, CreatesMissingLevelsWithTheMode) {
  TempDir dir;
  EXPECT_TRUE(qv::EnsureFolder(dir.Path("a/b/c"), 0700));
  struct stat st;
  ASSERT_EQ(stat(dir.Path("a/b").c_str(), &st), 0);
  // The in-between level "a/b" must get the mode too, not only the last level.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(qv::EnsureFolder(dir.Path("a/b/c"), 0700));  // already there

  qv::test::WriteBytes(dir.Path("file"), "");
  errno = 0;
  EXPECT_FALSE(qv::EnsureFolder(dir.Path("file"), 0700));
  EXPECT_EQ(errno, ENOTDIR);
}

// A level is made or opened where it is a folder, and never reached through a link: the
// link's target stays empty.
TEST(OpenOrMakeFolderAt, MakesOrOpensAFolderAndRefusesALinkOrFileInItsPlace) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("outside"));
  std::filesystem::create_directory_symlink(dir.Path("outside"), dir.Path("link"));
  std::filesystem::create_symlink(dir.Path("nowhere"), dir.Path("dangling"));
  qv::test::WriteBytes(dir.Path("file"), "");
  const int parent = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(parent, 0);
  struct Case {
    const char* name;
    int error;  // 0: opened
  };
  // "new" is made on the first pass and opened on the second. A link to a folder and a dangling
  // link both fail with ELOOP because they are not followed, and a file fails with ENOTDIR.
  for (const Case& c : {Case{"new", 0}, Case{"new", 0}, Case{"link", ELOOP}, Case{"dangling", ELOOP},
                        Case{"file", ENOTDIR}}) {
    errno = 0;
    const int fd = qv::OpenOrMakeFolderAt(parent, c.name, 0700);
    EXPECT_EQ(fd >= 0 ? 0 : errno, c.error) << c.name;
    if (fd >= 0) close(fd);
  }
  close(parent);
  struct stat st;
  ASSERT_EQ(stat(dir.Path("new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Nothing was made through either link: the folder behind one stays empty, and the other's
  // target still does not exist.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("outside")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("nowhere")));
}

}  // namespace
