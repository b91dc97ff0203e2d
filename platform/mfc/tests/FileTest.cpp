/*
 * Exercises the file classes against a real temporary folder: CFile opening, creating, seeking and
 * reporting status, CStdioFile reading and writing lines in text and binary mode, and the
 * in-memory CMemFile and CSharedFile. Most tests write their input with plain std::ofstream
 * through the fixture's Create, then open it with the class under test and read it back through
 * ContentsOf. Failures are checked in two ways. Open can return false and fill a CFileException,
 * or the constructor can throw one, which CatchFrom captures. The last test, outside the anonymous
 * namespace, maps a drive letter through an environment variable.
 */
#include "platform/mfc/File.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/MemFile.h"
#include "platform/mfc/StdioFile.h"
#include "platform/mfc/tests/Bytes.h"
#include "platform/mfc/tests/Caught.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

using qv::test::CatchFrom;
using qv::test::Contents;
using qv::test::Hex;

class FileTest : public ::testing::Test {
 protected:
  // Writes the bytes with the standard library rather than CFile, so a test's input does not
  // depend on the code under test. Calling it again on the same name overwrites the file, and the
  // flags loop below relies on that to restore "abc" before each case.
  std::string Create(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.Path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Opens the path read-only with the class under test and returns every byte as a string. A path
  // that cannot be opened makes the constructor throw, as the first test shows for a missing file.
  std::string ContentsOf(const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead);
    return Contents(file);
  }

  // Each test gets its own temporary directory. Path(name) joins a name onto it, and Path() with
  // no name gives the directory itself.
  qv::test::TempDir folder_;
};

TEST_F(FileTest, FailedOpenAnswersFalseWithCauseAndOsError) {
  Create("plain.txt", "x");
  // Each case gives a name, the open flags, and the CFileException cause and OS error number
  // expected for that pair.
  const struct {
    std::string name;
    UINT flags;
    int cause;
    LONG osError;
  } cases[] = {
      {"missing.txt", CFile::modeRead, CFileException::fileNotFound, 2},
      {"missing.txt", CFile::modeReadWrite | CFile::modeNoTruncate, CFileException::fileNotFound, 2},
      {"plain.txt/inner.txt", CFile::modeRead, CFileException::badPath, 3},
      {"", CFile::modeRead, CFileException::accessDenied, 5},  // the folder itself
      {"", CFile::modeWrite, CFileException::accessDenied, 5},
      {"", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, CFileException::accessDenied, 5},
  };
  // Every failing Open is tried twice. The first try passes an error object, which must carry the
  // full path as well as the cause. The second passes none, and only the false return is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With an empty name Path gives the folder, so the last three cases open a directory, and even
    // modeCreate | modeNoTruncate must refuse it. "plain.txt/inner.txt" goes through a regular
    // file, which reports badPath rather than fileNotFound.
    const std::string path = folder_.Path(c.name);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_lOsError, c.osError);
    EXPECT_EQ(error.m_strFileName, path);
    EXPECT_FALSE(file.Open(path.c_str(), c.flags));  // the error object is optional
  }
  const std::string missing = folder_.Path("missing.txt");
  // The constructing form has no error object to fill, so the same failure comes out as a thrown
  // CFileException.
  auto thrown = CatchFrom<CFileException>([&] { CFile file(missing.c_str(), CFile::modeRead); });
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->m_cause, CFileException::fileNotFound);
}

TEST_F(FileTest, OpenFlagsCreateTruncateOrKeep) {
  const std::string path = Create("data.txt", "abc");
  // Writing one byte at offset 0 shows what each flag set did to the existing three bytes. Without
  // modeCreate the file opens as it is and gives Xbc, modeCreate alone truncates it to X, and
  // adding modeNoTruncate keeps the old bytes.
  const struct {
    UINT flags;
    std::string after;  // the contents after writing "X" at the start
  } cases[] = {
      {CFile::modeWrite, "Xbc"},
      {CFile::modeReadWrite | CFile::shareDenyNone, "Xbc"},
      {CFile::modeCreate | CFile::modeWrite, "X"},
      {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeBinary, "Xbc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Restores the three bytes before each case, because the previous case overwrote or truncated
    // them.
    Create("data.txt", "abc");
    CFile file(path.c_str(), c.flags);
    file.Write("X", 1);
    file.Close();
    EXPECT_EQ(ContentsOf(path), c.after);
  }
  // Even with modeNoTruncate, modeCreate still makes a missing file, and that file starts empty.
  CFile created(folder_.Path("new.txt").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
  EXPECT_EQ(created.GetLength(), 0u);

  CFile readOnly(path.c_str(), CFile::modeRead);
  // A write through a handle opened only for reading throws invalidFile and names the path; it
  // does not fail silently.
  auto e = CatchFrom<CFileException>([&] { readOnly.Write("Y", 1); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->m_cause, CFileException::invalidFile);
  EXPECT_EQ(e->m_strFileName, path);
}

TEST_F(FileTest, ExclusiveCreateRefusesAnExistingNameAndLinks) {
  const std::string fresh = folder_.Path("fresh.txt");
  CFile created;
  ASSERT_TRUE(created.Open(fresh.c_str(), CFile::modeCreateExclusive | CFile::modeWrite));
  created.Write("X", 1);
  created.Close();
  EXPECT_EQ(ContentsOf(fresh), "X");

  // Three paths must be refused by modeCreateExclusive: a file that already exists, a symlink to
  // an existing file, and a symlink whose target is missing.
  const std::string target = Create("target.txt", "keep");
  const std::string link = folder_.Path("link.txt");
  std::filesystem::create_symlink(target, link);
  const std::string dangling = folder_.Path("dangling.txt");
  std::filesystem::create_symlink(folder_.Path("nowhere.txt"), dangling);
  for (const std::string& path : {fresh, link, dangling}) {
    SCOPED_TRACE(path);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeCreateExclusive | CFile::modeWrite, &error));
    // All three refusals carry the same OS error number, whether or not the link's target exists.
    EXPECT_EQ(error.m_lOsError, 80);
  }
  // The refused open through the link must not have truncated or written the file it points at,
  // and the dangling link must not have created its target.
  EXPECT_EQ(ContentsOf(target), "keep");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("nowhere.txt")));
}

TEST_F(FileTest, AnExactNameIsMadeBesideANameThatDiffersInCase) {
  const std::string other = Create("Rechnung.PC01", "fremd");
  const std::string exact = folder_.Path("rechnung.PC01");
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(exact.c_str(), CFile::modeCreateExclusive | CFile::modeWrite, &error));
  EXPECT_EQ(error.m_lOsError, 80);  // found without case: that file exists
  // With modeExactName only a byte-for-byte match counts. A second file is therefore made beside
  // the one that differs in case, and each keeps its own contents.
  ASSERT_TRUE(file.Open(exact.c_str(), CFile::modeCreateExclusive | CFile::modeExactName | CFile::modeWrite));
  file.Write("X", 1);
  file.Close();
  EXPECT_EQ(ContentsOf(exact), "X");
  EXPECT_EQ(ContentsOf(other), "fremd");
  // Once the exact name exists, exclusive creation with modeExactName refuses it like any other
  // existing file.
  EXPECT_FALSE(file.Open(exact.c_str(), CFile::modeCreateExclusive | CFile::modeExactName | CFile::modeWrite));
}

TEST_F(FileTest, ProgramPathsReachTheFileSystemAsUtf8WithSlashes) {
  std::filesystem::create_directory(folder_.Path("Maße"));
  // The same folder and file names, written with backslashes and in the program's byte encoding;
  // the file is expected to appear under the UTF-8 names on disk.
  const CString path = CString(folder_.Path()) + "\\Ma\xDF" "e\\Fl\xE4" "che.txt";
  CFile file(path, CFile::modeCreate | CFile::modeWrite);
  EXPECT_TRUE(std::filesystem::exists(folder_.Path("Maße/Fläche.txt")));
  // GetFilePath returns the path exactly as the program passed it, not the translated form.
  // GetFileName returns only the last component.
  EXPECT_EQ(file.GetFilePath(), path);
  EXPECT_EQ(file.GetFileName(), "Fläche.txt"_cp);
  CFileStatus status;
  // The static GetStatus accepts the same program path and translates it the same way.
  EXPECT_TRUE(CFile::GetStatus(path, status));
}

TEST_F(FileTest, PositionsAndLengthsHave64Bits) {
  // 5 GiB plus 7 bytes is past what 32 bits can hold, so any truncation of an offset would show in
  // the results.
  const ULONGLONG beyond4G = (ULONGLONG{5} << 30) + 7;
  CFile file(folder_.Path("large.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  // Seeking past the end is allowed and returns the new position. The write there makes the file
  // beyond4G + 1 long.
  EXPECT_EQ(file.Seek(static_cast<LONGLONG>(beyond4G), CFile::begin), beyond4G);
  file.Write("z", 1);
  EXPECT_EQ(file.GetLength(), beyond4G + 1);
  EXPECT_EQ(file.GetPosition(), beyond4G + 1);
  // Counting from the end, -2 lands on the byte before the z: (beyond4G + 1) - 2 = beyond4G - 1.
  EXPECT_EQ(file.Seek(-2, CFile::end), beyond4G - 1);
  char bytes[3] = {};
  EXPECT_EQ(file.Read(bytes, 3), 2u);  // fewer only at the end
  // bytes[0] is the unwritten gap byte just before the z.
  EXPECT_EQ(bytes[1], 'z');
  // Shrinking the file to 10 bytes moves its end, so SeekToEnd answers 10.
  file.SetLength(10);
  EXPECT_EQ(file.SeekToEnd(), 10u);

  // SeekToEnd left the position at 10, so -11 from the current position would reach -1. That
  // throws badSeek instead of clamping to 0.
  auto e = CatchFrom<CFileException>([&] { file.Seek(-11, CFile::current); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->m_cause, CFileException::badSeek);
  EXPECT_EQ(e->m_lOsError, 131);
}

TEST_F(FileTest, StatusGivesAFileTimeSizeAndAttributes) {
  const std::string path = Create("status.txt", "12345");
  // utimensat takes the access time first and the modification time second, so only the
  // modification time gets the 500 ns.
  const timespec times[2] = {{0, 0}, {0, 500}};  // modified 500 ns after 1970-01-01 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  // m_mtime counts in 100 ns steps, so the 500 ns show up as the trailing 5 of the expected value.
  EXPECT_EQ(status.m_mtime, 116444736000000005);
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_EQ(status.m_attribute, CFile::normal);

  ::chmod(path.c_str(), 0444);
  // After the chmod to read-only permissions, GetStatus on an open file reports readOnly instead
  // of normal.
  CFile file(path.c_str(), CFile::modeRead);
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_attribute, CFile::readOnly);
  ASSERT_TRUE(CFile::GetStatus(folder_.Path().c_str(), status));
  // Only the directory bit is compared, because a folder may carry other attribute bits as well.
  EXPECT_EQ(status.m_attribute & CFile::directory, CFile::directory);
  // A missing path answers false; it does not throw.
  EXPECT_FALSE(CFile::GetStatus(folder_.Path("missing").c_str(), status));
}

TEST_F(FileTest, StdioTextModeReadsDosLinesUpToCtrlZ) {
  // A CR LF that straddles the read-ahead, a lone CR, an empty line, then Ctrl-Z.
  const std::string first(4095, 'a');
  // The first line has 4095 characters, so its CR is byte 4095 and its LF byte 4096. Everything
  // after the Ctrl-Z must be ignored in text mode.
  const std::string path = Create("dos.txt", first + "\r\nzwei\rhalb\r\n\r\nvier\x1A" "danach\r\n");
  std::vector<std::string> lines;
  CStdioFile text(path.c_str(), CFile::modeRead | CFile::typeText);
  for (CString line; text.ReadString(line);) lines.emplace_back(line);
  // Text mode removes the CR LF pair, keeps a lone CR inside its line, returns the empty line and
  // stops at Ctrl-Z.
  EXPECT_EQ(lines, (std::vector<std::string>{first, "zwei\rhalb", "", "vier"}));

  CStdioFile binary(path.c_str(), CFile::modeRead | CFile::typeBinary);
  CString line;
  // 4097 is 4095 a's plus the CR LF, so reading starts at "zwei".
  binary.Seek(4097, CFile::begin);
  ASSERT_TRUE(binary.ReadString(line));
  // Binary mode ends a line only at LF and keeps the CR in front of it.
  EXPECT_EQ(line, "zwei\rhalb\r");
  // The position ends just after the LF: "zwei\rhalb\r\n" is 11 bytes from 4097.
  EXPECT_EQ(binary.GetPosition(), 4097 + 11u);
  // Skipping the 2-byte empty line, 4097 + 13 is where "vier" starts. Binary mode reads straight
  // on past the Ctrl-Z.
  binary.Seek(4097 + 13, CFile::begin);
  ASSERT_TRUE(binary.ReadString(line));
  EXPECT_EQ(line, "vier\x1A" "danach\r");

  // With no type flag the file reads as text. The buffer form returns at most size - 1 = 4
  // characters at a time, turns CR LF into a single LF, and returns null at end of file.
  CStdioFile buffered(Create("short.txt", "abcdef\r\ng").c_str(), CFile::modeRead);
  char buffer[5];
  EXPECT_STREQ(buffered.ReadString(buffer, 5), "abcd");
  EXPECT_STREQ(buffered.ReadString(buffer, 5), "ef\n");
  EXPECT_STREQ(buffered.ReadString(buffer, 5), "g");
  EXPECT_EQ(buffered.ReadString(buffer, 5), nullptr);
}

TEST_F(FileTest, StdioTextModeWritesCrLf) {
  const std::string path = folder_.Path("out.txt");
  {
    // Without typeBinary each LF written becomes CR LF. The inner braces end the object's life
    // before its output is read back.
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.WriteString("eins\nzwei\n");
  }
  EXPECT_EQ(ContentsOf(path), "eins\r\nzwei\r\n");
  {
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString("eins\n");
  }
  EXPECT_EQ(ContentsOf(path), "eins\n");

  // Reading ahead does not move where the next write goes.
  Create("mixed.txt", "a\r\nb\r\nc\r\n");
  // After ReadString the reported position is 3, just past the first line. The write goes there
  // and replaces "b\r\n" with "X\r\n", which has the same length.
  CStdioFile file(folder_.Path("mixed.txt").c_str(), CFile::modeReadWrite);
  CString line;
  file.ReadString(line);
  EXPECT_EQ(file.GetPosition(), 3u);
  file.WriteString("X\n");
  file.Close();
  EXPECT_EQ(ContentsOf(folder_.Path("mixed.txt")), "a\r\nX\r\nc\r\n");
}

TEST(CMemFile, GrowsSeeksAndShrinks) {
  // The file grows well beyond this constructor argument of 4096 in the loop below.
  CMemFile file(4096);
  file.Seek(3, CFile::begin);
  file.Write("ab", 2);  // the gap reads as zeros
  EXPECT_EQ(Hex(Contents(file)), "00 00 00 61 62");
  // The length is 5, so one byte back from the end is position 4.
  EXPECT_EQ(file.Seek(-1, CFile::end), 4u);
  // Truncating to 2 pulls the position back from 5 to the new end.
  file.SetLength(2);
  EXPECT_EQ(file.GetPosition(), 2u);
  // Seeking past the end is allowed (2 + 10 = 12), and a read there gets nothing.
  EXPECT_EQ(file.Seek(10, CFile::current), 12u);
  char byte;
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  // From 12, -13 would land at -1, so the seek throws badSeek.
  auto e = CatchFrom<CFileException>([&] { file.Seek(-13, CFile::current); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->m_cause, CFileException::badSeek);

  const std::string big(100000, 'q');
  // The writes start at position 12, so the length becomes 12 plus the 100000 bytes, and the gap
  // from 2 to 12 becomes part of the file.
  for (size_t i = 0; i < big.size(); i += 1000) file.Write(big.data() + i, 1000);
  EXPECT_EQ(file.GetLength(), 12 + big.size());
  CFileStatus status;
  EXPECT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, 12 + big.size());
  file.Close();
  // After Close the memory file reports a length of 0.
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFile, ALengthBeyondMemoryThrowsTheMemoryException) {
  CMemFile file;
  // Asking for the largest 64-bit length throws CMemoryException, not CFileException, and the
  // length stays at 0.
  EXPECT_TRUE(CatchFrom<CMemoryException>([&] { file.SetLength(~0ULL); }));
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CSharedFile, HandsItsBlockOver) {
  CSharedFile file;
  file.Write("drop", 4);
  // Detach hands the bytes out as a vector and leaves this file empty. SetHandle on another
  // CSharedFile makes that block its contents, and reading starts at position 0.
  const std::vector<BYTE> block = file.Detach();
  EXPECT_EQ(std::string(block.begin(), block.end()), "drop");
  EXPECT_EQ(file.GetLength(), 0u);

  CSharedFile reader;
  reader.SetHandle(block);
  char bytes[4];
  EXPECT_EQ(reader.Read(bytes, 4), 4u);
  EXPECT_EQ(std::string(bytes, 4), "drop");
}

}  // namespace

// QV_DRIVE_Q maps Q: to the temporary folder, and the lowercase name finds the uppercase file on
// disk. Once the second ScopedEnv unsets the variable, the same path no longer opens.
TEST(FileOpen, ProgramPathsGoThroughTheDriveMappingAndTheSpellingOnDisk) {
  qv::test::TempDir folder;
  qv::test::WriteBytes(folder.Path("QVHB1218.INI"), "x");
  qv::test::ScopedEnv drive("QV_DRIVE_Q", folder.Path());
  CFile file;
  EXPECT_TRUE(file.Open("Q:\\qvhb1218.ini", CFile::modeRead));
  EXPECT_EQ(file.GetLength(), 1u);
  qv::test::ScopedEnv unmapped("QV_DRIVE_Q", std::nullopt);
  CFile other;
  EXPECT_FALSE(other.Open("Q:\\qvhb1218.ini", CFile::modeRead));
}
