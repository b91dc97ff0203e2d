/*
 * Tests the script output writer. rdSetMaskText sets text per mask and nesting level, and
 * PrintLevels writes it in one of two forms. For a file, each row is eleven quoted,
 * comma-separated fields ending in CR LF, mask n in field n + 1. For a STRING: target, in either
 * case, the text is placed in columns by each mask's start, width and alignment. OpenScriptOutput
 * must come first; CloseScriptOutput ends the output and returns the string text, and
 * AbortScriptOutput drops an output left open by an error. Failures throw a CScriptRunError
 * carrying a text and a help id.
 */
#include "engine/OutputSink.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "base/Betrag.h"
#include "engine/ScriptVariable.h"
#include "engine/tests/TemplateTestSupport.h"

namespace {

using qv::test::TemplateTest;
using qv::test::ReadBytes;

// The row written for a level that has no text but is forced by printAlways.
const std::string kEmptyFields = "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n";

class OutputSinkTest : public TemplateTest {
 protected:
  // Width 40 for every mask keeps test texts from wrapping unless a test narrows a column.
  void SetUp() override {
    TemplateTest::SetUp();
    for (int mask = 0; mask < kMaskCount; ++mask) GetMaskDefinition(mask).width = 40;
  }
  std::string Exchange() const { return folder.Path("rechnung.PC01"); }
  // One whole output at level 0: open, set each text, print, close, then read the file back.
  // printAlways goes to PrintLevels, so an empty level can still write a row.
  std::string WriteFile(std::initializer_list<std::pair<int, std::string_view>> texts, bool printAlways = false) {
    OpenScriptOutput(Exchange());
    for (const auto& [mask, text] : texts) rdSetMaskText(text, 0, mask);
    PrintLevels(0, printAlways);
    std::string ignored;
    CloseScriptOutput(ignored);
    return ReadBytes(Exchange());
  }
};

// Two blanks become a tab and a newline becomes \[NewLine]; marker bytes become escape words
// followed by a blank.
TEST_F(OutputSinkTest, FileRowsAreElevenQuotedFieldsWithEscapeWords) {
  EXPECT_EQ(WriteFile({{0, "\x02Titel\x02\nZeile  2"}, {5, "12.50"}}),
            "\"\\b Titel\\b0 \\[NewLine]Zeile\t2\",\"\",\"\",\"\",\"\",\"12.50\",\"\",\"\",\"\",\"\",\"\",\r\n");
}

// Each text goes to mask 1, the second field. Among the cases, a single blank stays and a run of
// blanks becomes one tab, an underscore becomes \~, a leading ~ and a \x01[..] prefix are dropped,
// and a backslash makes the next character literal.
TEST_F(OutputSinkTest, FieldCharactersAreTranslated) {
  const struct {
    std::string_view text;
    std::string_view written;
  } cases[] = {
      {"\"zitat\"", "\\rdblquote zitat\\rdblquote "},
      {"a_b", "a\\~b"},
      {"\x15 3", "\xA7 3"},
      {"a b  c", "a b\tc"},
      {"\x0F  x\x0F", "\tx\t"},
      {"\x0Bk\x0B \x13u\x13", "\\i k\\i0  \\ul u\\ul0 "},
      {"Stra\xE1" "e \x80", "Stra\xDF" "e \x80"},  // 850 to 1252, the euro kept
      {"~weg", "weg"},
      {"a\r\nb", "a\\[NewLine]b"},
      {"\x01[x]sichtbar", "sichtbar"},
      {"\xC4\xC4\xC4  12", "\\[SingleLineTop]12"},
      {"Summe\n\xC4\xC4\xC4  12", "Summe\\[SingleLineBottom]12"},
      {"a\nb\n\xCD\xCD", "a\\[NewLine]b\\[DoubleLineBottom]"},
      {"\\$", "$"},
      {"a\\\\b\\", "a\\b\\"},  // a backslash hides the next one; a last one stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WriteFile({{1, c.text}}), "\"\",\"" + std::string(c.written) + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n");
  }
}

// Without printAlways and without text nothing is written, and the file never appears.
// SwitchScriptOutputFile moves the output to RECHLV.PC01 in the same folder; the first file is not
// created because nothing was written to it.
TEST_F(OutputSinkTest, EmptyLevelsAndEmptyFiles) {
  EXPECT_EQ(WriteFile({}, true), kEmptyFields);
  EXPECT_EQ(WriteFile({{2, "x"}}, false).substr(0, 10), "\"\",\"\",\"x\",");
  WriteFile({}, false);
  EXPECT_FALSE(std::filesystem::exists(Exchange()));

  OpenScriptOutput(Exchange());
  SwitchScriptOutputFile("RECHLV");
  EXPECT_FALSE(std::filesystem::exists(Exchange()));
  rdSetMaskText("lv", 0, 0);
  PrintLevels(0, false);
  std::string ignored;
  CloseScriptOutput(ignored);
  EXPECT_EQ(ReadBytes(folder.Path("RECHLV.PC01")).substr(0, 5), "\"lv\",");
}

// The exchange name is a symlink: the write replaces the link with a regular file, and the link's
// target keeps its content.
TEST_F(OutputSinkTest, AnExistingFileOrLinkIsReplacedNotFollowed) {
  const std::string target = folder.Path("fremd.txt");
  qv::test::WriteBytes(target, "bleibt");
  std::filesystem::create_symlink(target, Exchange());
  EXPECT_EQ(WriteFile({{0, "neu"}}).substr(0, 6), "\"neu\",");
  EXPECT_EQ(ReadBytes(target), "bleibt");
  EXPECT_FALSE(std::filesystem::is_symlink(Exchange()));
}

// The writer removes and checks its files by their exact names, and so does the host.
TEST_F(OutputSinkTest, AFileWhoseNameDiffersOnlyInCaseNeitherBlocksNorTakesTheDocument) {
  const std::string other = folder.Path("RECHNUNG.PC01");
  qv::test::WriteBytes(other, "fremd");
  // The case-different file is left as it was, and the document goes under the exact name.
  EXPECT_EQ(WriteFile({{0, "neu"}}).substr(0, 6), "\"neu\",");
  EXPECT_EQ(ReadBytes(other), "fremd");
}

// A euro calculation in a program that counts in DM: each DM amount of the sum column is
// followed by its euro amount (1.95583 DM per euro), in the template's number format.
TEST_F(OutputSinkTest, InADmProgramTheSumColumnOfAEuroCalculationShowsTheEuroAmounts) {
  // Decimal comma and thousands dot. With DM as the program currency, 12,50 DM / 1.95583 = 6.391
  // prints as 6,39, -12,50 as -6,39, and 0,99 (0.506) as 0,51.
  environment.installation = {{"DEZPKT", ","}, {"DEZSEP", "."}};
  InitScriptVariables();
  g_currentCurrency[0] = CBetrag::kDM;
  const struct {
    bool conversion;
    int mask;
    std::string_view text;
    std::string_view written;
  } cases[] = {
      {true, 5, "12,50_DM", "12,50\\~DM\\[NewLine](6,39\\~\x80)"},
      {true, 5, "Summe 1.234.567,89 DM netto", "Summe 1.234.567,89 DM\\[NewLine](631.224,54\\~\x80) netto"},
      {true, 5, "-12,50 DM\x02 und 0,99 DM", "-12,50 DM\\[NewLine](-6,39\\~\x80)\\b  und 0,99 DM\\[NewLine](0,51\\~\x80)"},
      {true, 5, "DM 12,50 und 12,50DM", "DM 12,50 und 12,50DM"},  // no amount right before
      {true, 1, "12,50 DM", "12,50 DM"},                        // only the sum column
      {false, 5, "12,50 DM", "12,50 DM"},                       // only a euro calculation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    OpenScriptOutput(Exchange());
    SetEuroConversion(c.conversion);
    rdSetMaskText(c.text, 0, c.mask);
    PrintLevels(0, false);
    std::string ignored;
    CloseScriptOutput(ignored);
    const std::string file = ReadBytes(Exchange());
    const size_t field = c.mask * 3 + 1;  // each field before it is "",
    EXPECT_EQ(file.substr(field, file.find('"', field) - field), c.written);
  }

  // The preview shows it in the column; in a euro program nothing is added.
  GetMaskDefinition(5).width = 20;
  // In the preview the euro amount goes on the next line of the column; with the euro as the
  // program currency only the DM text remains.
  for (const int currency : {CBetrag::kDM, CBetrag::kEuro}) {
    g_currentCurrency[0] = currency;
    OpenScriptOutput("STRING:");
    SetEuroConversion(true);
    rdSetMaskText("12,50_DM", 0, 5);
    PrintLevels(0, false);
    std::string text;
    CloseScriptOutput(text);
    EXPECT_EQ(text, currency == CBetrag::kDM ? "12,50 DM\n(6,39 \x80)\n" : "12,50 DM\n");
  }
  FreeScriptVariables();
}

TEST_F(OutputSinkTest, StringRowsPlaceColumnsByStartAndWidth) {
  MaskDefinition& amount = GetMaskDefinition(5);
  amount.start = 10;
  amount.width = 8;
  amount.horizontal = kAlignRight;
  MaskDefinition& head = GetMaskDefinition(0);
  head.width = 6;
  GetMaskDefinition(1).start = 20;
  GetMaskDefinition(1).vertical = kAlignBottom;
  // The lower-case target name is taken as the string target too.
  OpenScriptOutput("string:");
  rdSetMaskText("12.50", 0, 5);
  rdSetMaskText("\x02" "eins zwei drei", 0, 0);
  rdSetMaskText("unten_x", 0, 1);
  PrintLevels(0, false);
  std::string text;
  CloseScriptOutput(text);
  // The amount ends at start + width: positions 13 to 17. The bottom-aligned column ends
  // with the group's last row; the head text was wrapped to its width.
  EXPECT_EQ(text,
            "eins         12.50  \n"
            "zwei                \n"
            "drei                unten x\n");
  EXPECT_EQ(text.find("12.50"), 13u);
}

// The // comment and the trailing blanks are dropped before placement. The init text [ lands at
// column 12, after ab and 10 blanks, and the value is right-aligned in the 6 characters after it,
// before the exit text.
TEST_F(OutputSinkTest, StringRowsDropCommentsAndTrailingBlanksAndPadAfterTheInitText) {
  GetMaskDefinition(0).width = 10;
  MaskDefinition& amount = GetMaskDefinition(5);
  amount.start = 12;
  amount.width = 6;
  amount.horizontal = kAlignRight;
  amount.initText = "[";
  amount.exitText = "]";
  OpenScriptOutput("STRING:");
  rdSetMaskText("ab // weg", 0, 0);
  rdSetMaskText("\x01[x]7,5  ", 0, 5);
  PrintLevels(0, false);
  std::string text;
  CloseScriptOutput(text);
  EXPECT_EQ(text, "ab          [   7,5]\n");
}

// kLevelCount is one level past the last, so rdSetMaskText throws at once. A start of 300 pads
// past the space buffer, so PrintLevels throws instead.
TEST_F(OutputSinkTest, TooDeepLevelsAndTooWideFillsAreRunErrors) {
  try {
    rdSetMaskText("x", kLevelCount, 0);
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "rdSetMaskText: Rekursionstiefe zu gro\xDF");
    EXPECT_EQ(error.GetHelpId(), kHelpOutputDepth);
  }
  GetMaskDefinition(0).start = 300;
  OpenScriptOutput("STRING:");
  rdSetMaskText("x", 0, 0);
  try {
    PrintLevels(0, false);
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "PrintSpaces: Puffer zu klein");
    EXPECT_EQ(error.GetHelpId(), kHelpOutputSpaces);
  }
  AbortScriptOutput();
}

// An 8-byte RLIMIT_FSIZE makes longer writes fail, and SIGXFSZ is ignored so the write returns an
// error instead of killing the process. Both are restored before any assertion, so an early ASSERT
// return can't leave them set. The error names the file after Create, and the partly written file
// is removed.
TEST_F(OutputSinkTest, AFailedWriteEndsTheRun) {
  // A file size limit makes the write fail as a full disk would.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &limit);
  OpenScriptOutput(Exchange());
  rdSetMaskText("mehr als acht Bytes", 0, 0);
  std::optional<CScriptRunError> failed;
  try {
    PrintLevels(0, false);
    // The file is written in blocks: the failure shows at the latest as the output closes.
    std::string unused;
    CloseScriptOutput(unused);
  } catch (const CScriptRunError& error) {
    failed = error;
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  AbortScriptOutput();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->GetHelpId(), kHelpOutputCreate);
  EXPECT_EQ(std::string_view(failed->GetText()).substr(0, 7 + Exchange().size()), "Create " + Exchange());
  EXPECT_FALSE(std::filesystem::exists(Exchange()));
}

}  // namespace
