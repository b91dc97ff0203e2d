/*
 * Tests CopyFileEnsureDir, which creates missing target folders, replaces even a read-only target,
 * answers 0 on success and 1 on failure.
 */
#include "base/CopyFile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::ReadBytes;
using qv::test::TempDir;
using qv::test::WriteBytes;

// Only the permission bits are compared.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(CopyFileEnsureDir, CreatesMissingFolders) {
  TempDir dir;
  WriteBytes(dir.Path("quelle.ini"), "[A]\r\nx=1\r\n");
  // Backslashes in the target count as folder separators, and the folders a, b and c are created.
  EXPECT_EQ(CopyFileEnsureDir(dir.Path("quelle.ini"), dir.Path("a\\b/c/ziel.ini")), 0);
  EXPECT_EQ(ReadBytes(dir.Path("a/b/c/ziel.ini")), "[A]\r\nx=1\r\n");
}

TEST(CopyFileEnsureDir, ReplacesAReadOnlyTargetAndLeavesItWritable) {
  TempDir dir;
  WriteBytes(dir.Path("quelle.ini"), "neu");
  WriteBytes(dir.Path("ziel.ini"), "alt");
  ASSERT_EQ(chmod(dir.Path("ziel.ini").c_str(), 0444), 0);
  // "ZIEL.INI" finds the existing "ziel.ini" without case. The read-only target is replaced and
  // left at mode 0644.
  EXPECT_EQ(CopyFileEnsureDir(dir.Path("quelle.ini"), dir.Path("ZIEL.INI")), 0);
  EXPECT_EQ(ReadBytes(dir.Path("ziel.ini")), "neu");
  EXPECT_EQ(ModeOf(dir.Path("ziel.ini")), 0644u);
}

TEST(CopyFileEnsureDir, FailedCopyKeepsTheOldTarget) {
  TempDir dir;
  WriteBytes(dir.Path("ziel.ini"), "alt");
  ASSERT_EQ(chmod(dir.Path("ziel.ini").c_str(), 0444), 0);
  // A missing source answers 1 and leaves the target's content and mode as they were.
  EXPECT_EQ(CopyFileEnsureDir(dir.Path("fehlt.ini"), dir.Path("ziel.ini")), 1);
  EXPECT_EQ(ReadBytes(dir.Path("ziel.ini")), "alt");
  EXPECT_EQ(ModeOf(dir.Path("ziel.ini")), 0444u);

  // A target whose folder cannot be made: a file stands where the folder should be.
  WriteBytes(dir.Path("quelle.ini"), "neu");
  WriteBytes(dir.Path("datei"), "");
  EXPECT_EQ(CopyFileEnsureDir(dir.Path("quelle.ini"), dir.Path("datei/ziel.ini")), 1);
}

}  // namespace
