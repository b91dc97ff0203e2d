/*
 * Tests the config text helpers. They unescape control characters, trim comments and blanks, and
 * read logical lines that continue over trailing backslashes and decode numeric escapes.
 * ReadTextFileJoined joins a whole file, and a file it cannot read is reported through the message
 * pipe.
 */
#include "base/ConfigLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

TEST(ConfigLine, UnescapeControlChars) {
  // Each backslash pair becomes its control character, a quote or a backslash, and a lone
  // backslash at the end is dropped.
  CString text("a\\tb\\nc\\rd\\fe\\\\f\\\"g\\");
  UnescapeControlChars(text);
  EXPECT_EQ(text, "a\tb\nc\rd\fe\\f\"g");
}

TEST(ConfigLine, TrimmingKeepsVerticalTabs) {
  const struct {
    const char* line;
    const char* trimmed;
    const char* rightOnly;
  } cases[] = {
      {"  key = wert // Kommentar \r", "key = wert", "  key = wert"},
      {"// nur Kommentar", "", ""},
      {" \t\v  eingerueckt \v ", "\v  eingerueckt \v", " \t\v  eingerueckt \v"},
      {"http://x", "http:", "http:"},
  };
  for (const auto& c : cases) {
    CString line(c.line), right(c.line);
    TrimConfigLine(line);
    TrimRightComment(right, true);
    EXPECT_EQ(line, c.trimmed) << c.line;
    EXPECT_EQ(right, c.rightOnly) << c.line;
  }
  // With false the comment stays and only trailing blanks go.
  CString keep("a // b  ");
  TrimRightComment(keep, false);
  EXPECT_EQ(keep, "a // b");
}

class ConfigFile : public ::testing::Test {
 protected:
  // Each pair holds how many physical lines were joined and the text. ReadConfigLine answers 0 at
  // the end of the file, which ends the loop.
  std::vector<std::pair<int, std::string>> ReadAll(std::string_view bytes) {
    qv::test::WriteBytes(dir.Path("config.txt"), bytes);
    CStdioFile file(dir.Path("config.txt").c_str(), CFile::modeRead | CFile::typeText);
    std::vector<std::pair<int, std::string>> lines;
    CString line;
    while (const int count = ReadConfigLine(file, line)) lines.emplace_back(count, std::string(line));
    return lines;
  }

  qv::test::TempDir dir;
};

using Lines = std::vector<std::pair<int, std::string>>;

TEST_F(ConfigFile, ContinuedLinesAndEscapes) {
  // A trailing backslash joins the next line without its leading blanks. Only a backslash followed
  // by digits, or by x and hex digits, is decoded: \x41 gives A, \66 gives B, and \\67 keeps one
  // backslash then decodes \67 to C. \q stays as it is.
  EXPECT_EQ(ReadAll("erste \\\r\n   zweite // weg\r\nA=\\x41\\66\\\\67\\q\r\n"),
                    (Lines{{2, "erste zweite"}, {1, "A=AB\\C\\q"}}));
  EXPECT_EQ(ReadAll("\\x4a\\x4B\\68\\321\n"), (Lines{{1, "JKDA"}}));  // 321 modulo 256 = 65
  EXPECT_EQ(ReadAll("\\x\\ zz\n"), (Lines{{1, "\\x\\ zz"}}));          // no digits: backslashes stay
}

TEST_F(ConfigFile, CommentsEmptyLinesAndLeadingBlanks) {
  // A comment line and an empty line each read as an empty line. A leading backslash keeps the
  // blanks after it, and "a \" joined to an empty line gives "a " from two lines.
  EXPECT_EQ(ReadAll("// Kommentar\n\n\\   eingerueckt\na \\\n\nb\n"),
            (Lines{{1, ""}, {1, ""}, {1, "   eingerueckt"}, {2, "a "}, {1, "b"}}));
  EXPECT_EQ(ReadAll("zuletzt \\"), (Lines{{1, "zuletzt "}}));  // the file ends inside a continued line
  EXPECT_EQ(ReadAll(""), Lines{});
}

class TextFileJoined : public qv::test::PipeTest {
 protected:
  qv::test::TempDir dir;
};

TEST_F(TextFileJoined, JoinsLinesEndingInBackslash) {
  // CR LF becomes \n and a trailing backslash joins lines. Of "Text\\" one backslash stays while
  // the last joins. Ctrl-Z (0x1A) ends the text, so "danach" is dropped.
  qv::test::WriteBytes(dir.Path("modul.txt"), "Sehr geehrte \\\r\nDamen und Herren,\r\n\r\nText\\\\\r\nEnde\x1A" "danach");
  EXPECT_EQ(ReadTextFileJoined(dir.Path("modul.txt")), "Sehr geehrte Damen und Herren,\n\nText\\Ende");
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(TextFileJoined, MissingFileIsReportedAndGivesNothing) {
  const std::string path = dir.Path("fehlt.txt");
  // A missing file gives empty text and one error box naming the path.
  EXPECT_EQ(ReadTextFileJoined(path), "");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_ERROR);
  EXPECT_EQ(box.shown[0].text, "Kann Datein " + path + " nicht lesen");
}

}  // namespace
