/*
 * Tests the profile functions against files in a temporary folder. The readers work over one fixed
 * file that mixes line ends, comments, blanks and repeated sections. The key and section writers
 * work over small files whose full bytes are compared afterwards. Refused and failed writes are
 * also checked for their errno, for the file's bytes and mode, and for leaving no extra file in
 * the folder. ReadProfileValue and WriteProfileValue are checked for telling an absent key from an
 * empty value.
 */
#include "platform/system/Profile.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/runtime/tests/TestSupport.h"

using qv::test::ReadBytes;
using qv::test::TempDir;
using qv::test::WriteBytes;

namespace {

// A byte-order mark, both line ends, comments, blanks around lines, a second section of
// the same name and a section name with an umlaut (1252).
constexpr std::string_view kIni =
    "\xEF\xBB\xBF; Kopf\r\n"
    "[Allgemein]\r\n"
    "Name = M\xFCller \r\n"
    "  Leer=\r\n"
    "; Fehlt=1\r\n"
    "Key =v\n"
    "\r\n"
    "[allgemein]\r\n"
    "Name=Zweiter\r\n"
    "[Zahlen]\n"
    "Links=-12\n"
    "Oben=+7\n"
    "Breite=12abc\n"
    "Hoehe=abc\n"
    "Leer=\n"
    "\t[\xC4-Teil] \r\n"
    "A=1\r\n";

// SetUp writes kIni before each test, but every reader call goes through upperName_, a different
// case of the written name, so the expected values are only found when the file name is matched
// without regard to case.
class Profile : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(file_, std::string(kIni)); }
  TempDir dir_;
  std::string file_ = dir_.Path("qvhb1218.ini");
  std::string upperName_ = dir_.Path("QVHB1218.INI");
};

TEST_F(Profile, Reader) {
  struct Case {
    const char* section;
    const char* key;
    const char* defaultText;
    DWORD size;
    std::string_view expected;
  };
  // Traces of the size rule: with size 4 the value is cut to 3 bytes and the fourth byte holds the
  // terminator. A null default reads back as an empty string.
  const Case cases[] = {
      {"Allgemein", "name", "d", 64, "M\xFCller"},  // trimmed, key without case
      {"ALLGEMEIN", "Leer", "d", 64, ""},           // present but empty
      {"Allgemein", "Key", "d", 64, "v"},           // LF line, blank before "="
      {"Allgemein", "Fehlt", "d", 64, "d"},         // only in a comment
      {"allgemein", "Name", "d", 64, "M\xFCller"},  // the first section of a name counts
      {"\xE4-teil", "a", "d", 64, "1"},             // 1252 case rules
      {"Fehlt", "Name", "d", 64, "d"},
      {"Fehlt", "Name", nullptr, 64, ""},
      {"Allgemein", "Name", "d", 4, "M\xFCl"},  // cut to size - 1
  };
  for (const Case& c : cases) {
    char buffer[64];
    const DWORD length = GetPrivateProfileString(c.section, c.key, c.defaultText, buffer, c.size, upperName_.c_str());
    EXPECT_EQ(std::string_view(buffer, length), c.expected) << c.section << "/" << c.key;
    // The returned length leaves out the terminator, so buffer[length] must be the zero the reader
    // wrote.
    EXPECT_EQ(buffer[length], '\0');
  }

  // The 27 bytes are the first [Allgemein] section's three lines, each closed by a zero: 14 for
  // the name line, 6 for "Leer=" and 7 for "Key =v". Blanks at the line ends are gone, those
  // around "=" stay, and the comment and blank lines are left out.
  const std::string lines("Name = M\xFCller\0Leer=\0Key =v\0", 27);
  const std::string listed = lines + '\0';
  // With size 27 the list is cut at 25 bytes, midway through the last line, and closed by two
  // zeros, giving the answer 25 = size - 2. With 28, the 27 bytes and the closing zero fit.
  const std::string cut = lines.substr(0, 25) + std::string(2, '\0');
  const std::string empty(1, '\0');
  const std::string missingFile = dir_.Path("missing.ini");
  struct SectionCase {
    const char* section;
    const char* file;
    DWORD size;
    DWORD answer;
    const std::string& expected;  // the buffer up to and with the final zero
  };
  const SectionCase sectionCases[] = {
      {"allgemein", upperName_.c_str(), 64, 27, listed},
      {"allgemein", upperName_.c_str(), 28, 27, listed},  // just fits
      {"allgemein", upperName_.c_str(), 27, 25, cut},     // too small: size - 2
      {"Fehlt", upperName_.c_str(), 64, 0, empty},
      {"Allgemein", missingFile.c_str(), 64, 0, empty},
  };
  for (const SectionCase& c : sectionCases) {
    char buffer[64];
    // Filling with 'x' first means every zero compared below was written by the call.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(GetPrivateProfileSection(c.section, buffer, c.size, c.file), c.answer) << c.section << " " << c.size;
    EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << c.section << " " << c.size;
  }

  struct IntCase {
    const char* key;
    int expected;
  };
  // The number comes from the leading sign and digits: "12abc" gives 12 and "abc" gives 0. An
  // empty value, like a missing key, gives the default 5.
  const IntCase intCases[] = {{"Links", -12}, {"Oben", 7}, {"Breite", 12}, {"Hoehe", 0}, {"Leer", 5}, {"Fehlt", 5}};
  for (const IntCase& c : intCases)
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Zahlen", c.key, 5, upperName_.c_str())), c.expected) << c.key;
}

TEST(ProfileWriter, KeyWriterReplacesInPlaceAppendsCreatesAndDeletes) {
  TempDir dir;
  const std::string file = dir.Path("user.ini");
  WriteBytes(file, "[A]\n x = 1\ny=2\n; Ende\n\n[B]\nz=3\n[a]\nw=9\n");
  const std::string path = dir.Path("USER.INI");
  ASSERT_TRUE(WritePrivateProfileString("a", "X", "10", path.c_str()));  // first [A] only
  ASSERT_TRUE(WritePrivateProfileString("A", "w", "5", path.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("C", "k", "v", path.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("b", "Z", nullptr, path.c_str()));
  // " x = 1" is replaced in place by "X=10" in the caller's case. w goes after the last non-blank
  // line of the first [A], before the blank line, while w=9 in the later [a] stays. The new [C] is
  // added at the end, and deleting Z leaves [B] as an empty header. Every line now ends in CR LF.
  EXPECT_EQ(ReadBytes(file), "[A]\r\nX=10\r\ny=2\r\n; Ende\r\nw=5\r\n\r\n[B]\r\n[a]\r\nw=9\r\n[C]\r\nk=v\r\n");

  const std::string created = dir.Path("neu.ini");
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", created.c_str()));
  EXPECT_EQ(ReadBytes(created), "[S]\r\nk=v\r\n");

  const std::string untouched = dir.Path("nie.ini");
  ASSERT_TRUE(WritePrivateProfileString("S", "k", nullptr, untouched.c_str()));  // nothing to delete
  EXPECT_FALSE(std::filesystem::exists(untouched));
}

// With two marks the reader skipped one and saw "\xEF\xBB\xBF[S]" as a line of no section;
// the write added a second [S], and after it dropped the marks the old [S] hid the new key.
TEST(ProfileWriter, AFileStartingWithTwoByteOrderMarksMeansTheSameBeforeAndAfterAWrite) {
  TempDir dir;
  const std::string file = dir.Path("marks.ini");
  WriteBytes(file, "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\na=1\r\n");
  EXPECT_EQ(qv::ReadProfileValue(file, "S", "a"), "1");
  ASSERT_TRUE(WritePrivateProfileString("S", "b", "2", file.c_str()));
  // After the write the file starts directly with [S]: both marks are dropped, and b joins the
  // existing section instead of a second [S].
  EXPECT_EQ(ReadBytes(file), "[S]\r\na=1\r\nb=2\r\n");
  EXPECT_EQ(qv::ReadProfileValue(file, "S", "a"), "1");
  EXPECT_EQ(qv::ReadProfileValue(file, "S", "b"), "2");
}

TEST(ProfileWriter, SectionWriterReplacesAddsAndDeletes) {
  TempDir dir;
  const std::string file = dir.Path("g.ini");
  WriteBytes(file, "[A]\r\nx=1\r\n; alt\r\n\r\n[B]\r\nz=3\r\n");
  ASSERT_TRUE(WritePrivateProfileSection("a", "p=1\0q=2\0", file.c_str()));
  // The new lines replace the whole body of the first [A], its comment included, while the blank
  // line before [B] is kept.
  EXPECT_EQ(ReadBytes(file), "[A]\r\np=1\r\nq=2\r\n\r\n[B]\r\nz=3\r\n");
  ASSERT_TRUE(WritePrivateProfileSection("N", "n=1\0", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileSection("A", nullptr, file.c_str()));
  // Deleting [A] removed its header, its lines and the blank line after them; [N] sits at the end.
  EXPECT_EQ(ReadBytes(file), "[B]\r\nz=3\r\n[N]\r\nn=1\r\n");
  ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, file.c_str()));  // a null key deletes the section
  EXPECT_EQ(ReadBytes(file), "[N]\r\nn=1\r\n");
}

TEST(ProfileWriter, ReadOnlyFileIsRefusedWithEaccesAndKept) {
  TempDir dir;
  const std::string file = dir.Path("fest.ini");
  WriteBytes(file, "[A]\nx=1\n");
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  errno = 0;
  EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", file.c_str()));
  EXPECT_EQ(errno, EACCES);
  errno = 0;
  EXPECT_FALSE(WritePrivateProfileSection("A", nullptr, file.c_str()));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadBytes(file), "[A]\nx=1\n");
}

TEST(ProfileWriter, FailedWriteKeepsTheOldFileAndReportsErrno) {
  TempDir dir;
  const std::string file = dir.Path("voll.ini");
  WriteBytes(file, "[A]\nx=1\n");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);

  // A file size limit makes the write fail like a full disk, also for root.
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // With a 64-byte limit the 200-byte value cannot be written. Ignoring SIGXFSZ makes the write
  // fail with EFBIG instead of ending the process.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  errno = 0;
  const BOOL written = WritePrivateProfileString("A", "x", std::string(200, 'y').c_str(), file.c_str());
  // errno is saved at once, since setrlimit and signal below may change it.
  const int error = errno;
  // The limit and handler are restored before any expectation, so the rest of the run writes
  // without the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(ReadBytes(file), "[A]\nx=1\n");
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

// Nothing written may read back as other entries, or hide or delete what follows it.
TEST(ProfileWriter, EntriesThatWouldReadBackAsOthersAreRefusedAndTheFileIsUnchanged) {
  TempDir dir;
  const std::string file = dir.Path("g.ini");
  const std::string before = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";
  WriteBytes(file, before);
  const struct {
    const char *section, *key, *value;
  } keyWrites[] = {
      {"A", "x", "2\r\n[B]"}, {"A", "y=z", "1"},     {"A", "[B]", "1"},        {"A", ";x", "1"},
      {"A", " x", "1"},       {"A", "x\t", "1"},     {"A", "x", "1\x1A"},      {"A", "x\x1A", "1"},
      {"A]x", "k", "1"},      {"A\x1A", "k", "1"}, {"A", "[B]", nullptr},     {"A]", nullptr, nullptr},
  };
  // Each entry would put a line break, a "=", "[", ";" or edge blank in a key, a ']' in a section
  // name or a 0x1A byte into the file, or would delete by such a name. Each must fail with EINVAL.
  for (const auto& w : keyWrites) {
    errno = 0;
    EXPECT_FALSE(WritePrivateProfileString(w.section, w.key, w.value, file.c_str())) << w.section << "|" << w.key;
    EXPECT_EQ(errno, EINVAL) << w.section << "|" << w.key;
  }
  const struct {
    const char* section;
    std::string_view lines;
  } sectionWrites[] = {
      {"A", std::string_view("p=1\nq=2\0", 9)}, {"A", std::string_view("p=1\0[B]\0", 9)},
      {"A", std::string_view(" [C] x\0", 8)},   {"A", std::string_view("p=\x1A\0", 5)},
      {"A]", std::string_view("p=1\0", 4)},
  };
  // Each list holds its closing zero. Each has a line with its own line break, a section header, a
  // bracketed line after a blank, a 0x1A byte, or a section name with ']'.
  for (const auto& w : sectionWrites) {
    errno = 0;
    EXPECT_FALSE(WritePrivateProfileSection(w.section, w.lines.data(), file.c_str())) << w.lines;
    EXPECT_EQ(errno, EINVAL) << w.lines;
  }
  EXPECT_EQ(ReadBytes(file), before);
}

TEST(ProfileValue, TellsAMissingKeyFromAnEmptyOne) {
  TempDir dir;
  const std::string file = dir.Path("s.ini");
  // An empty string is stored as a key with an empty value. The read in other case finds it as ""
  // rather than nullopt, and writing nullopt removes the key.
  ASSERT_TRUE(qv::WriteProfileValue(file, "Software\\Quovel", "AppData", ""));
  EXPECT_EQ(qv::ReadProfileValue(file, "software\\quovel", "appdata"), "");
  EXPECT_EQ(qv::ReadProfileValue(file, "Software\\Quovel", "Other"), std::nullopt);
  ASSERT_TRUE(qv::WriteProfileValue(file, "Software\\Quovel", "AppData", std::nullopt));
  EXPECT_EQ(qv::ReadProfileValue(file, "Software\\Quovel", "AppData"), std::nullopt);
}

}  // namespace
