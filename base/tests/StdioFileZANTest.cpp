/*
 * Checks that CStdioFileZAN reads UTF-8, UTF-16 and code page 1252 files as 1252 lines, reads in
 * text mode and into a fixed buffer, and writes to read-only files. The ReadsLines cases each
 * write their bytes to a temporary file and compare the lines ReadString returns. Utf16Bytes
 * builds the UTF-16 input with its byte order mark. The read-only checks test the owner's write
 * bit with stat. WithoutFreeDescriptors makes an open fail by lowering the limit on open
 * descriptors.
 */
#include "base/StdioFileZAN.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::TempDir;

// Writes the byte order mark, then splits each 16-bit unit into two bytes in the chosen order: 'ü'
// (0x00FC) gives FC 00 in little-endian and 00 FC in big-endian. A character outside the basic
// plane passes through as its two surrogate units.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// Failure messages name the case instead of printing its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// The 1252 bytes that every encoding of the same text is expected to produce.
const std::string kGruesse = "Gr\xFC\xDF" "e \xC4pfel";

class ReadsLines : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsLines, AsCodePage1252) {
  TempDir dir;
  qv::test::WriteBytes(dir.Path("text.txt"), GetParam().bytes);
  CStdioFileZAN file;
  ASSERT_TRUE(file.Open(dir.Path("text.txt").c_str(), CFile::modeRead | CFile::shareDenyNone));
  std::vector<std::string> lines;
  // ReadString returns false at the end of the file.
  for (CString line; file.ReadString(line);) lines.emplace_back(line.GetString());
  EXPECT_EQ(lines, GetParam().lines);
}

// The cases cover these rules: invalid UTF-8 keeps its bytes, and a character 1252 lacks becomes
// one 0xFF, even a surrogate pair. CR, LF, CRLF and LFCR each end one line, while CR CR gives an
// empty line. A file that opens with an XML declaration yields no lines. Tabs expand to multiples
// of 8: "ab" plus 6 blanks brings c to column 8, and the last tab adds 7 blanks up to column 16.
INSTANTIATE_TEST_SUITE_P(
    TextFile, ReadsLines,
    ::testing::Values(
        ReadCase{"Utf8WithMark", "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84pfel\r\nzwei", {kGruesse, "zwei"}},
        ReadCase{"Utf8WithoutMark", "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84pfel\r\nzwei", {kGruesse, "zwei"}},
        ReadCase{"Utf16LittleEndian", Utf16Bytes(u"Grüße Äpfel\r\nzwei", false), {kGruesse, "zwei"}},
        ReadCase{"Utf16BigEndian", Utf16Bytes(u"Grüße Äpfel\r\nzwei", true), {kGruesse, "zwei"}},
        ReadCase{"Cp1252PassesThrough", kGruesse + "\r\n", {kGruesse}},
        ReadCase{"BrokenUtf8SequenceKeepsItsBytes", "\xC3" "a\x80\xE2\x82", {"\xC3" "a\x80\xE2\x82"}},
        ReadCase{"LineEndCr", "a\rb", {"a", "b"}},
        ReadCase{"LineEndLf", "a\nb\n", {"a", "b"}},
        ReadCase{"LineEndCrLf", "a\r\nb\r\n", {"a", "b"}},
        ReadCase{"LineEndLfCr", "a\n\rb\n\r", {"a", "b"}},
        ReadCase{"CrCrGivesAnEmptyLine", "a\r\rb", {"a", "", "b"}},
        ReadCase{"Utf16LineEnds", Utf16Bytes(u"a\nb\rc\n\rd\r\re", false), {"a", "b", "c", "d", "", "e"}},
        ReadCase{"XmlHasNoLines", "<?xml version=\"1.0\"?>\r\n<a/>\r\n", {}},
        ReadCase{"XmlAfterMarkHasNoLines", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n", {}},
        ReadCase{"CyrillicBecomes0xFF", "\xD0\x96x", {"\xFFx"}},
        ReadCase{"CharacterOutsideTheBasicPlaneIsOne0xFF", Utf16Bytes(u"a\U0001F600b", false), {"a\xFF" "b"}},
        ReadCase{"TabInColumn3ReachesColumn8", "ab\tc\t\r\n", {"ab      c       "}},
        ReadCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, TextFlagRemovesControlCharacters) {
  TempDir dir;
  qv::test::WriteBytes(dir.Path("text.txt"), "a\x01" "b\tc\x1B\r\n");
  CStdioFileZAN file;
  // With typeText, tabs are expanded before control characters are removed: \x01 still moves b to
  // column 2, so the tab adds only 5 blanks.
  ASSERT_TRUE(file.Open(dir.Path("text.txt").c_str(), CFile::modeRead | CFile::typeText));
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "ab     c");  // the tab was expanded while \x01 still took a column
}

TEST(TextFile, BufferReadKeepsTabsAndCutsTheLine) {
  TempDir dir;
  qv::test::WriteBytes(dir.Path("text.txt"), "a\tbcdef \x01\r\nx\x02\r\n");
  CStdioFileZAN file;
  ASSERT_TRUE(file.Open(dir.Path("text.txt").c_str(), CFile::modeRead));
  // Six bytes hold five characters plus the terminator; the tab is kept as is and the rest of the
  // line is dropped, not returned by the next read.
  char buffer[6];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(file.ReadString(buffer, sizeof buffer), buffer);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("a\tbcd\0", 6));
  ASSERT_EQ(file.ReadString(buffer, sizeof buffer), buffer);
  // The second line loses its \x02, and the bytes behind x are all zero.
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("x\0\0\0\0\0", 6));
  // At the end of the file, and for a null buffer, the result is nullptr.
  EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
  EXPECT_EQ(file.ReadString(nullptr, 10), nullptr);
}

bool IsReadOnly(const std::string& path) {
  struct stat st;
  // A file that stat cannot find does not count as read-only.
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Runs the action while the process cannot open another file.
template <class F>
void WithoutFreeDescriptors(F action) {
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  // The descriptor open returns is the lowest free one; a limit equal to that number makes the
  // next open fail.
  const int lowestFree = open("/dev/null", O_RDONLY);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit tight = old;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  action();
  // The old limit is restored so later tests can open files again.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
}

TEST(TextFile, ReadOnlyFileCanBeWrittenAndStaysReadOnly) {
  TempDir dir;
  const std::string path = dir.Path("ro.txt");
  qv::test::WriteBytes(path, "alt\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  CStdioFileZAN file;
  // While the file is open for writing its read-only bit is cleared, and Close sets it again;
  // "neu\n" is written as "neu\r\n" behind the old text.
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate));
  EXPECT_FALSE(IsReadOnly(path));
  file.WriteString("neu\n");
  file.Close();
  EXPECT_EQ(qv::test::ReadBytes(path), "alt\r\nneu\r\n");
  EXPECT_TRUE(IsReadOnly(path));

  // An open that fails after the attribute was cleared sets it again.
  CFileException error;
  WithoutFreeDescriptors([&] { EXPECT_FALSE(file.Open(path.c_str(), CFile::modeWrite, &error)); });
  // The descriptor shortage is reported as tooManyOpenFiles, and the read-only bit is set again
  // although the open failed.
  EXPECT_EQ(error.m_cause, CFileException::tooManyOpenFiles);
  EXPECT_TRUE(IsReadOnly(path));

  // The destructor closes too.
  {
    CStdioFileZAN other;
    // Without modeNoTruncate the file is emptied; leaving the scope restores the read-only bit
    // just as Close does.
    ASSERT_TRUE(other.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate));
  }
  EXPECT_TRUE(IsReadOnly(path));
  EXPECT_EQ(qv::test::ReadBytes(path), "");
}

TEST(TextFile, SetReadOnlyAnswersTheEarlierState) {
  TempDir dir;
  const std::string path = dir.Path("a.txt");
  qv::test::WriteBytes(path, "x");
  // SetReadOnly returns whether the file was read-only before the call, and false for a missing
  // file.
  EXPECT_FALSE(CStdioFileZAN::SetReadOnly(path.c_str(), true));
  EXPECT_TRUE(IsReadOnly(path));
  EXPECT_TRUE(CStdioFileZAN::SetReadOnly(path.c_str(), false));
  EXPECT_FALSE(IsReadOnly(path));
  EXPECT_FALSE(CStdioFileZAN::SetReadOnly(dir.Path("missing.txt").c_str(), true));
}

}  // namespace
