/*
 * Tests the lump-sum invoice form, its text templates and the PAUSCHAL keyword provider against
 * the calculation store of the position dialogs' fixture. Each test writes lines through
 * CPauschalLines, runs the modal form with a script that acts on its controls before closing it
 * unchanged, and reads the stored lines back as pipe-separated strings to compare. The fixture
 * points the installation setting VORLAGENPFAD at a temporary template folder and counts tones
 * instead of sounding them. The provider tests also set up the script variables the keyword fills,
 * and free them before the base tear-down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/InstallationSetting.h"
#include "base/Tone.h"
#include "calc/CalcRegistration.h"
#include "calc/PauschalDialog.h"
#include "calc/PauschalLines.h"
#include "calc/PauschalProvider.h"
#include "calc/PauschalVorlage.h"
#include "calc/tests/RechParFormTest.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/FibuKonten.h"
#include "engine/GeneralKeywords.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {
namespace {

// Block type under which CPauschalLines keeps its lines in the store; the checks ask for blocks of
// this type by a serial counted from 1.
constexpr int kType = CPauschalLines::kBlockType;

// One line for StoreLines. A zero amount leaves the line open, so the form joins it with the
// following lines into one entry that ends on the next line with an amount.
struct Line {
  const char* code;
  const char* text;
  int32_t amount = 0;
  int16_t account = 0;
};

class PauschalTest : public RechParFormTest {
 protected:
  // Registers the calc classes and loads the lump-sum form descriptions once per suite; the ASSERT
  // stops the suite's set-up if they do not load.
  static void SetUpTestSuite() {
    RechParFormTest::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_CALC_PAUSCHAL_FORMS), 0);
  }

  void SetUp() override {
    RechParFormTest::SetUp();
    // Answers only VORLAGENPFAD, with the per-test template folder, so templates come from files
    // the test writes; every other setting reads as unset.
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      if (name == "VORLAGENPFAD") return CString(templates.Path().c_str());
      return std::nullopt;
    });
    // Counts tones instead of sounding them; the template tests expect exactly one for a missing
    // file.
    SetToneBeeper([this](int, int) { ++tones; });
  }
  // Removes the hooks before the base tear-down and drops any fee ordinance a test set, so none of
  // them reaches the next test.
  void TearDown() override {
    SetToneBeeper(nullptr);
    SetInstallationSettingReader(nullptr);
    SetFeeOrdinance(nullptr);
    RechParFormTest::TearDown();
  }

  // Stores the lines from line 0 on as the calculation's lump-sum list.
  void StoreLines(const std::vector<Line>& lines) {
    auto list = std::make_unique<CPauschalLines>();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      list->SetCode(i, lines[i].code);
      list->SetText(i, lines[i].text);
      list->SetAmount(i, lines[i].amount);
      list->SetAccount(i, lines[i].account);
    }
    ASSERT_TRUE(list->Write());
  }
  static std::unique_ptr<CPauschalLines> Stored() {
    // Reads the lines as stored, apart from any dialog, so the checks see only what reached the
    // store.
    auto list = std::make_unique<CPauschalLines>();
    list->Read();
    return list;
  }
  // "code|text|amount|account" of each line up to the last non-empty one.
  static std::vector<std::string> Describe(const CPauschalLines& list) {
    std::vector<std::string> lines;
    // LastNonEmpty bounds the loop, so trailing empty lines are left out, while an empty line
    // inside that range shows as "||0|0".
    for (int i = 0; i <= list.LastNonEmpty(); ++i)
      lines.push_back(std::string(list.GetCode(i).GetString()) + "|" + list.GetText(i).GetString() + "|" +
                      std::to_string(list.GetAmount(i)) + "|" + std::to_string(list.GetAccount(i)));
    return lines;
  }
  static bool Enabled(CWnd& dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, id)) != 0; }

  // Runs the form with the script, then closes it unchanged.
  void Run(const std::function<void(Scripted<CPauschalDialog>&)>& script) {
    // The script runs from whenShown, inside the modal loop, so it acts on a live dialog; clearing
    // the modified flag first means the close with code 2 meets an unmodified form, whatever the
    // script typed.
    Scripted<CPauschalDialog> dialog;
    dialog.whenShown = [&] {
      script(dialog);
      dialog.SetModified(false, true);
      dialog.EndForm(2);
    };
    dialog.RunFormModal("Pauschalrechnung", nullptr);
  }

  TempDir templates;
  int tones = 0;
};

TEST_F(PauschalTest, AnEmptyListShowsOneEmptyEntryWithoutPaging) {
  Run([&](Scripted<CPauschalDialog>& dialog) {
    EXPECT_EQ(dialog.GetFirstLine(), 0);
    EXPECT_EQ(dialog.GetLastLine(), 0);
    EXPECT_EQ(dialog.GetLineCapacity(), CPauschalLines::kMaxLines);
    EXPECT_FALSE(Enabled(dialog, 203));
    EXPECT_FALSE(Enabled(dialog, 204));
    EXPECT_EQ(TextOf(dialog, 104), "");
  });
}

TEST_F(PauschalTest, AnEntryEndsOnItsAmountAndTheNextStartsBehindIt) {
  StoreLines({{"A", "eins\\"}, {"", "zwei"}, {"", "drei", 1234, 7}, {"B", "vier", 500}});
  Run([&](Scripted<CPauschalDialog>& dialog) {
    EXPECT_EQ(dialog.GetLastLine(), 2);
    EXPECT_EQ(TextOf(dialog, 104), "einszwei\r\ndrei");
    EXPECT_EQ(TextOf(dialog, 102), "12.34");
    EXPECT_EQ(TextOf(dialog, 103), "7");
    EXPECT_FALSE(Enabled(dialog, 203));
    EXPECT_TRUE(Enabled(dialog, 204));
    Command(dialog, 204);
    EXPECT_EQ(dialog.GetFirstLine(), 3);
    EXPECT_EQ(dialog.GetLastLine(), 3);
    EXPECT_EQ(TextOf(dialog, 101), "B");
    // The caption names the second entry "Block 2".
    EXPECT_EQ(GetWindowTextString(dialog.m_hWnd), "Pauschalrechnung [Block 2]");
    Command(dialog, 203);
    EXPECT_EQ(dialog.GetFirstLine(), 0);
    EXPECT_EQ(dialog.GetLastLine(), 2);
  });
}

TEST_F(PauschalTest, StoringAGrownOrShrunkEntryMovesTheLaterEntries) {
  struct Case {
    const char* name;
    std::vector<Line> initial;
    const char* texts;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"grown by two",
       {{"", "a1"}, {"", "a2", 100, 1}, {"B", "b", 200, 2}, {"C", "c", 300, 3}},
       "a1\r\na2\r\na3\r\na4",
       {"|a1|0|0", "|a2|0|0", "|a3|0|0", "|a4|100|1", "B|b|200|2", "C|c|300|3"}},
      {"shrunk",
       {{"", "a1"}, {"", "a2"}, {"", "a3", 100, 1}, {"B", "b", 200, 2}, {"C", "c", 300, 3}},
       "",
       {"||100|1", "B|b|200|2", "C|c|300|3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store so no line of the previous case can remain.
    store.Clear();
    StoreLines(c.initial);
    Run([&](Scripted<CPauschalDialog>& dialog) {
      SetText(dialog, 104, c.texts);
      // 208 stores the form; the last status line confirms the store.
      Command(dialog, 208);
      EXPECT_EQ(TakeLog().back(), "status: Daten gespeichert");
    });
    const std::unique_ptr<CPauschalLines> stored = Stored();
    EXPECT_EQ(Describe(*stored), c.stored);
    // Every line after the last non-empty one must be empty, so a shrunk list leaves no stale
    // copies of the moved entries.
    for (int line = stored->LastNonEmpty() + 1; line < CPauschalLines::kMaxLines; ++line)
      ASSERT_TRUE(stored->IsEmpty(line)) << line;
  }
}

TEST_F(PauschalTest, EightLinesAreStoredInTwoBlocksAndTheThirdIsDeleted) {
  std::vector<Line> lines(15, Line{"K", "t"});
  lines[7] = {"H", "acht", 800, 8};
  lines[14].amount = 1;
  StoreLines(lines);
  ASSERT_TRUE(store.HasBlock(kType, 3));
  Run([&](Scripted<CPauschalDialog>& dialog) {
    Command(dialog, 204);  // the entry of lines 9 to 15
    // The delete on 202 asks for confirmation; the queued yes answers it.
    answers = {kAnswerYes};
    Command(dialog, 202);
  });
  EXPECT_TRUE(store.HasBlock(kType, 1));
  EXPECT_TRUE(store.HasBlock(kType, 2));
  EXPECT_FALSE(store.HasBlock(kType, 3));
  // The offsets are those the checks below rely on: the code at 0, the text from 10, the amount as
  // a little-endian word at 56, the account at 60, and the next line from 62.
  uint8_t block[480] = {};
  store.GetBlock(kType, 2, block, sizeof block);
  EXPECT_EQ(block[0], 'H');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 10), 4), "acht");
  EXPECT_EQ(block[56] | block[57] << 8, 800);
  EXPECT_EQ(block[60], 8);
  EXPECT_EQ(block[62], 0);  // line 9 is gone
}

TEST_F(PauschalTest, WithTheLumpSumSwitchAccountZeroIsRefused) {
  FeeOrdinanceDescriptor descriptor;
  // A fee ordinance with the lump-sum switch set requires a nonzero account for an entry with an
  // amount.
  descriptor.parameters.lumpSumSwitch = 1;
  SetFeeOrdinance(&descriptor);
  Run([&](Scripted<CPauschalDialog>& dialog) {
    SetText(dialog, 104, "Text");
    SetText(dialog, 102, "5.00");
    TakeLog();
    // ReadRecord returns the refused control's id less 100 (3 for the account field 103, 4 for the
    // text, 1 for the code), or 0 once the record is accepted.
    EXPECT_EQ(dialog.ReadRecord(), 3);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Sie m\xFCssen eine Kontonummer ungleich 0 angeben"});
    SetText(dialog, 103, "4");
    EXPECT_EQ(dialog.ReadRecord(), 0);
  });
}

TEST_F(PauschalTest, OnAFullCalculationNothingIsSavedAndTheFormStaysModified) {
  // FillStore leaves the calculation without room, so the store on 208 fails: no success status,
  // the form keeps its modified flag and its text, and no block 1 is written.
  FillStore();
  Run([&](Scripted<CPauschalDialog>& dialog) {
    SetText(dialog, 104, "Text");
    dialog.SetModified(true, false);
    TakeLog();
    Command(dialog, 208);
    for (const std::string& message : TakeLog()) EXPECT_NE(message, "status: Daten gespeichert");
    EXPECT_NE(dialog.GetModifyFlag(true), 0);
    EXPECT_EQ(TextOf(dialog, 104), "Text");
  });
  EXPECT_FALSE(store.HasBlock(kType, 1));
}

TEST_F(PauschalTest, ATooLongCodeOrTextIsReportedOnItsControl) {
  StoreLines({{"A", "a", 100}, {"B", "b", 200}});
  Run([&](Scripted<CPauschalDialog>& dialog) {
    // The first entry may take its own line and the 698 free ones.
    std::string many;
    // 700 lines are more than the 699 the first entry may take, so the text is refused with 4 and
    // acknowledged as too long.
    for (int i = 0; i < 700; ++i) many += "x\r\n";
    SetText(dialog, 104, many.c_str());
    TakeLog();
    EXPECT_EQ(dialog.ReadRecord(), 4);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"ack: Text zu lang"});
    SetText(dialog, 104, "a");
    // With the text short again, the same overlong string in the code field 101 is refused with 1.
    SetText(dialog, 101, many.c_str());
    EXPECT_EQ(dialog.ReadRecord(), 1);
  });
}

TEST_F(PauschalTest, TheOpenEntryBehindTheListGrowsOnlyToItsEnd) {
  std::vector<Line> lines(5, Line{"", "t"});
  lines[4].amount = 1;
  StoreLines(lines);
  Run([&](Scripted<CPauschalDialog>& dialog) {
    Command(dialog, 204);
    EXPECT_EQ(dialog.GetFirstLine(), 5);
    EXPECT_EQ(dialog.GetLineCapacity(), CPauschalLines::kMaxLines - 5);
    std::string full;
    for (int i = 0; i < CPauschalLines::kMaxLines - 5; ++i) full += "y\r\n";
    // kMaxLines - 5 broken lines plus a final one make one line more than that capacity, so the
    // text is refused with 4.
    full += "y";
    SetText(dialog, 104, full.c_str());
    EXPECT_EQ(dialog.ReadRecord(), 4);
  });
}

// Templates.

class PauschalVorlageTest : public PauschalTest {
 protected:
  // Writes the bytes into the folder VORLAGENPFAD names and returns the full path for
  // ReadPauschalVorlage.
  std::string Write(const std::string& name, std::string_view bytes) {
    WriteBytes(templates.Path(name), bytes);
    return templates.Path(name);
  }
};

TEST_F(PauschalVorlageTest, CrLfAndAFinalCtrlZReadLikePlainLineFeeds) {
  PauschalVorlage plain;
  PauschalVorlage dos;
  // The same template with plain line feeds and with CR LF plus a final Ctrl-Z: "#" gives the
  // code, "$" the amount in cents (12.50 becomes 1250), "&" the account, the remaining lines the
  // text.
  ASSERT_TRUE(ReadPauschalVorlage(Write("a.txt", "#K1\n$12.50\n&4\nVermessung\nder Grenze\n").c_str(), plain));
  ASSERT_TRUE(ReadPauschalVorlage(Write("b.txt", "#K1\r\n$12.50\r\n&4\r\nVermessung\r\nder Grenze\r\n\x1a").c_str(), dos));
  // The code keeps its line feed, while the text loses its final one.
  EXPECT_EQ(std::string(plain.code->GetString()), "K1\n");
  EXPECT_EQ(plain.amount, 1250);
  EXPECT_EQ(plain.account, 4);
  EXPECT_EQ(std::string(plain.text.GetString()), "Vermessung\nder Grenze");
  EXPECT_EQ(std::string(dos.code->GetString()), "K1\n");
  EXPECT_EQ(dos.amount, plain.amount);
  EXPECT_EQ(dos.account, plain.account);
  EXPECT_EQ(std::string(dos.text.GetString()), std::string(plain.text.GetString()));
}

TEST_F(PauschalVorlageTest, AMissingFileIsReportedWithATone) {
  PauschalVorlage vorlage;
  const std::string path = templates.Path("fehlt.txt");
  // A missing file fails the read, shows a status naming the path and sounds one tone.
  EXPECT_FALSE(ReadPauschalVorlage(path.c_str(), vorlage));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"status: Kann Datei nicht lesen: " + path});
  EXPECT_EQ(tones, 1);
}

TEST_F(PauschalVorlageTest, AnAmountLineThatIsNoNumberIsSkippedWithASyntaxError) {
  PauschalVorlage vorlage;
  // "$zwölf" is no number: the amount stays unset and a syntax error is logged, yet the read
  // succeeds; "&x" gives account 0 with no message of its own.
  ASSERT_TRUE(ReadPauschalVorlage(Write("a.txt", "$zwölf\n&x\ntext\n").c_str(), vorlage));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Syntaxfehler in der Betragszeile"});
  EXPECT_FALSE(vorlage.amount);
  EXPECT_EQ(vorlage.account, 0);
}

TEST_F(PauschalVorlageTest, AChosenTemplateFillsTheEntry) {
  Write("Grenze.txt", "#G\n$12.50\nEine Grenzfeststellung mit einem Text, der weiter als eine Zeile reicht\n");
  Run([&](Scripted<CPauschalDialog>& dialog) {
    SetText(dialog, 103, "9");
    ASSERT_EQ(dialog.SetChildNumber(CPauschalDialog::kTemplate, 2), 0);
    // Returning from the template field fills the entry from the template: the amount shows as
    // 12.50 and the account typed before is cleared, since the template sets none.
    EXPECT_EQ(dialog.OnReturnField(CPauschalDialog::kTemplate), 0);
    EXPECT_EQ(TextOf(dialog, 102), "12.50");
    EXPECT_EQ(TextOf(dialog, 103), "");
    Command(dialog, 208);
  });
  // The long text is split onto two lines at a word boundary; the code goes to the first, and the
  // amount ends the entry on the second.
  EXPECT_EQ(Describe(*Stored()), (std::vector<std::string>{"G|Eine Grenzfeststellung mit einem Text, der|0|0",
                                                           "|weiter als eine Zeile reicht|1250|0"}));
}

// PAUSCHAL.

class PauschalProviderTest : public PauschalTest {
 protected:
  // Script variables are set up after the base set-up and freed before its tear-down, since
  // PAUSCHAL writes its results into them.
  void SetUp() override {
    PauschalTest::SetUp();
    InitScriptVariables();
  }
  void TearDown() override {
    FreeScriptVariables();
    PauschalTest::TearDown();
  }
  // "p|t|b" of each entry PAUSCHAL gives.
  static std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    // PauschalEntry(0) gives the first entry and PauschalEntry(1) each next one, false when none
    // is left; p holds the code, t the text, and b the amount, which times 100 rounded compares
    // with the stored cents.
    for (int continued = 0; PauschalEntry(continued); continued = 1)
      entries.push_back(GetScriptValue('p').text + "|" + GetScriptValue('t').text + "|" +
                        std::to_string(std::lround(GetScriptNumber('b') * 100)));
    return entries;
  }
};

TEST_F(PauschalProviderTest, ContinuedTextsJoinUntilACodeStartsAnEntry) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<std::string> entries;
  };
  // A trailing backslash carries the text into the next line only if that line has no code; a code
  // there starts a new entry and leaves the first with amount 0. Without the backslash each line
  // is an entry of its own.
  const Case cases[] = {
      {"joined", {{"A", "erste\\"}, {"", " zweite", 1234}}, {"A|erste zweite|1234"}},
      {"a code starts its own entry", {{"A", "erste\\"}, {"B", "zweite", 1234}}, {"A|erste|0", "B|zweite|1234"}},
      {"no continuation", {{"A", "erste"}, {"", "zweite", 1234}}, {"A|erste|0", "|zweite|1234"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.Clear();
    StoreLines(c.lines);
    EXPECT_EQ(Entries(), c.entries);
  }
}

TEST_F(PauschalProviderTest, AFullListOfContinuedLinesGivesAmountAndAccountZero) {
  std::vector<Line> lines(CPauschalLines::kMaxLines, Line{"", "x\\"});
  lines[0].code = "A";
  lines[0].account = 5;
  StoreLines(lines);
  FibuKonten konten(1, 1, false);
  SetCurrentFibuKonten(&konten);
  ASSERT_TRUE(PauschalEntry(0));
  EXPECT_EQ(GetScriptValue('t').text, std::string(CPauschalLines::kMaxLines, 'x'));
  EXPECT_EQ(GetScriptNumber('b'), 0);
  konten.Buche(3, 100, false);
  EXPECT_EQ(konten.Konto(3).betrag, 100);  // account 0 substitutes nothing
  // The one entry takes the whole list, so a continued call finds nothing more.
  EXPECT_FALSE(PauschalEntry(1));
  SetCurrentFibuKonten(nullptr);
}

TEST_F(PauschalProviderTest, EachEntrysAccountReachesTheBookkeeping) {
  StoreLines({{"A", "a", 100, 7}, {"B", "b", 200, -3}});
  FibuKonten konten(1, 1, false);
  SetCurrentFibuKonten(&konten);
  // The provider is reached through the template environment under the keyword PAUSCHAL, which
  // covers its installation too.
  InstallPauschalProvider();
  const auto pauschal = GetTemplateEnvironment().FindKeywordProvider("PAUSCHAL");
  // Each entry's account takes a later booking meant for account 1: the 50 lands on 7 after the
  // first entry and on -3 after the second, and account 1 stays at 0.
  for (const auto& [continued, account] : {std::pair{0, 7}, std::pair{1, -3}}) {
    ASSERT_TRUE(pauschal(continued));
    konten.Buche(1, 50, false);
    EXPECT_EQ(konten.Konto(account).betrag, 50);
  }
  EXPECT_EQ(konten.Konto(1).betrag, 0);
  // Unhooks the provider and the bookkeeping so the next test starts without them.
  SetPauschalProvider(nullptr);
  SetCurrentFibuKonten(nullptr);
}

}  // namespace
}  // namespace qv::test
