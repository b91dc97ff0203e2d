/*
 * Tests the DOS text helpers and the file byte functions. SplitLines must treat CR, LF and CR LF
 * alike and stop at Ctrl-Z, and JoinLines must end every line. Reading a missing file must fail
 * with ENOENT. WriteFileBytes must replace a file through a link while keeping its mode. Files are
 * named in another case to exercise the lookup without case.
 */
#include "platform/runtime/DosText.h"
#include "platform/system/FileBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/runtime/tests/TestSupport.h"

using qv::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

TEST(DosText, CrLfFileWithCtrlZReadsLikeItsLfTwin) {
  TempDir dir;
  // The DOS twin has the same lines with CR LF and a Ctrl-Z after the last line end. The blanks
  // around "zwei" must survive, since SplitLines does not trim.
  qv::test::WriteBytes(dir.Path("dos.txt"), "Geb\xFChr;1\r\n\r\n  zwei \r\nletzte\r\n\x1A");
  qv::test::WriteBytes(dir.Path("unix.txt"), "Geb\xFChr;1\n\n  zwei \nletzte\n");
  std::string dos, unix;
  ASSERT_TRUE(qv::ReadFileBytes(dir.Path("DOS.TXT"), dos));
  ASSERT_TRUE(qv::ReadFileBytes(dir.Path("unix.txt"), unix));
  EXPECT_EQ(qv::SplitLines(dos), qv::SplitLines(unix));
  EXPECT_EQ(qv::SplitLines(dos), (Lines{"Geb\xFChr;1", "", "  zwei ", "letzte"}));
}

TEST(DosText, SplitLines) {
  struct Case {
    std::string_view text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\r\nb\r\n", {"a", "", "b"}},
      {"a\r\nb\x1A" "c\r\n", {"a", "b"}},  // Ctrl-Z ends the text
      {"\x1A", {}},
      {"\r\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(DosText, JoinLinesEndsEveryLine) {
  EXPECT_EQ(qv::JoinLines({"a", "", "b"}, qv::LineEnd::CrLf), "a\r\n\r\nb\r\n");
  EXPECT_EQ(qv::JoinLines({"a", "b"}, qv::LineEnd::Lf), "a\nb\n");
  EXPECT_EQ(qv::JoinLines({}, qv::LineEnd::CrLf), "");
}

TEST(DosText, ReadingAMissingFileFailsWithEnoent) {
  TempDir dir;
  std::string bytes = "old";
  errno = 0;
  EXPECT_FALSE(qv::ReadFileBytes(dir.Path("missing.txt"), bytes));
  EXPECT_EQ(errno, ENOENT);
}

TEST(WriteFileBytes, ReplacesTheFileKeepingItsModeAndTheLinkToIt) {
  TempDir dir;
  const std::string file = dir.Path("Werte.txt");
  qv::test::WriteBytes(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(symlink("Werte.txt", dir.Path("link.txt").c_str()), 0);

  // The write goes through the link's name in upper case. Afterwards the link must still be a
  // link, and the target must hold the new bytes with mode 0640 kept.
  ASSERT_TRUE(qv::WriteFileBytes(dir.Path("LINK.TXT"), "new\r\n"));
  EXPECT_EQ(qv::test::ReadBytes(file), "new\r\n");
  struct stat st;
  ASSERT_EQ(lstat(dir.Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  ASSERT_TRUE(qv::WriteFileBytes(dir.Path("neu.txt"), "x"));  // a new file
  EXPECT_EQ(qv::test::ReadBytes(dir.Path("neu.txt")), "x");
  // The three entries are Werte.txt, link.txt and neu.txt; a temporary file left by either write
  // would make a fourth.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);  // no temporary left
}

}  // namespace
