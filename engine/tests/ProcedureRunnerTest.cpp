/*
 * Tests the template-language procedure runner. A template is a layout of columns followed by
 * POSITION blocks: POS text prints before VARS computes the result and FUSS after it, SUM goes to
 * the sum column, and KONTO books the result. A provider registered under a position's name runs
 * first and can set variables or return false to skip the position. Preview runs a position into
 * text; RunScriptProcedureOrAbandon runs one into an open exchange file. Any error ends only that
 * run: it reports the error, discards bookings, frees the variables and resets the nesting. The
 * process end hook is replaced, so the tests see whether the program would have ended.
 */
#include "engine/ProcedureRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "base/Terminate.h"
#include "data/RecordFile.h"
#include "engine/AnsatzKopf.h"
#include "engine/tests/TemplateTestSupport.h"

namespace {

using qv::test::TemplateTest;
using Booking = qv::test::FakeBookkeeping::Booking;

// Three columns: positions from 0 with width 20, FUSS texts from 20 with width 20, and sums from
// 40 with width 10.
constexpr std::string_view kLayout =
    "EINTEILUNG\n"
    "POSITION\n"
    "BREITE=20\n"
    "FUSS\n"
    "ANFANG=20\n"
    "BREITE=20\n"
    "SUM\n"
    "ANFANG=40\n"
    "BREITE=10\n"
    "END\n";

// ANZEIGEN adds the results of four positions through $P. KIND's 1.005 is printed rounded in FUSS
// and SUM and booked on account 1. NEIN's provider declines, so it neither prints nor books.
// NULL's zero result prints nothing, while IMMER prints despite 0 because of PRINTALWAYS. BETRAG
// and TEILEN take v from their providers, and TEILEN divides by it.
constexpr std::string_view kPositions =
    "POSITION ANZEIGEN\n"
    "POS\n"
    "Kopf $w\n"
    "VARS\n"
    "w = 5\n"
    "s = $P(\"KIND\") + $P(\"NULL\") + $P(\"NEIN\") + $P(\"IMMER\")\n"
    "\xE4 = 0\n"
    "FUSS\n"
    "Ende $w\n"
    "END\n"
    "POSITION KIND\n"
    "POS\n"
    "Kind\n"
    "VARS\n"
    "\xE4 = 1.005\n"
    "FUSS\n"
    "Fuss $\xE4\n"
    "SUM\n"
    "$\xE4\n"
    "KONTO 1\n"
    "END\n"
    "POSITION NULL\n"
    "POS\n"
    "Null\n"
    "VARS\n"
    "\xE4 = 0\n"
    "END\n"
    "POSITION NEIN\n"
    "POS\n"
    "Nein\n"
    "VARS\n"
    "\xE4 = 7\n"
    "KONTO 2\n"
    "END\n"
    "POSITION IMMER\n"
    "PRINTALWAYS\n"
    "POS\n"
    "Immer\n"
    "VARS\n"
    "\xE4 = 0\n"
    "END\n"
    "POSITION BETRAG\n"
    "KONTO 10\n"
    "VARS\n"
    "\xE4 = $v\n"
    "END\n"
    "POSITION TEILEN\n"
    "POS\n"
    "Kopf\n"
    "VARS\n"
    "\xE4 = 1 / $v\n"
    "END\n";

// With switchFile set, TEILEN's provider first moves the output to RECHLV and writes a row there,
// so a later error happens after a file switch.
class ProcedureRunnerTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // w is set to 1 before POS prints, so the head shows Kopf 1 while FUSS, printed after VARS
    // sets w = 5, shows Ende 5.
    environment.providers["ANZEIGEN"] = [](int) {
      SetScriptNumber('w', 1);
      return true;
    };
    environment.providers["NEIN"] = [](int) { return false; };
    environment.providers["BETRAG"] = [this](int) {
      SetScriptNumber('v', amount);
      return true;
    };
    environment.providers["TEILEN"] = [this](int) {
      SetScriptNumber('v', amount);
      if (switchFile) {
        SwitchScriptOutputFile("RECHLV");
        WriteOutputText("\"schon geschrieben\",\r\n");
      }
      return true;
    };
    ASSERT_EQ(LoadTemplate(std::string(kLayout) + std::string(kPositions)), 0);
    // The hook records the exit code instead of ending the test process; TearDown puts std::exit
    // back.
    SetProcessEndHook([this](int code) { endedWith = code; });
  }
  void TearDown() override {
    SetProcessEndHook([](int code) { std::exit(code); });
    TemplateTest::TearDown();
  }

  // The value the BETRAG and TEILEN providers store in v.
  double amount = 0;
  bool switchFile = false;
  std::optional<int> endedWith;
  // Texts passed to the file system error hook, where a test installs one.
  std::vector<std::string> fileErrors;
};

TEST_F(ProcedureRunnerTest, PositionsPrintBookAndAddUpByTheirResults) {
  EXPECT_EQ(Preview(),
            "Kopf 1\n"
            "Kind                Fuss 1.01           1.01\n"
            "Immer\n"
            "                    Ende 5\n");
  EXPECT_EQ(bookkeeping.bookings, (std::vector<Booking>{{1, 101, false}}));
  EXPECT_DOUBLE_EQ(GetPositionTotal("KIND"), 1.005);  // the total takes the unrounded value
  EXPECT_EQ(GetPositionTotal("NEIN"), 0);
  // -1: no position is running once the preview has finished.
  EXPECT_EQ(CurrentNestingLevel(), -1);
}

TEST_F(ProcedureRunnerTest, ADeliveryNoteLeavesOutFuss3AndSum) {
  bookkeeping.deliveryNote = true;
  // Kopf 1 and its newline take 7 characters, so the Kind line follows and ends after the FUSS
  // text.
  EXPECT_EQ(Preview().substr(7, 30), "Kind                Fuss 1.01\n");
}

// Booking rounds half away from zero on the decimal value. 2.345 books 235 and -2.345 books -235,
// and 0.29, 0.58, 1.16 and 2.05, whose doubles times 100 fall just short of whole numbers, still
// book 29, 58, 116 and 205. The result variable then holds the booked cents / 100.
TEST_F(ProcedureRunnerTest, ResultsAreBookedInWholeCents) {
  const struct {
    double value;
    int64_t cents;
  } cases[] = {
      {0.29, 29}, {0.58, 58}, {1.16, 116}, {2.05, 205}, {2.345, 235}, {-2.345, -235}, {0.004999, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    bookkeeping.bookings.clear();
    amount = c.value;
    OpenScriptOutput("STRING:");
    InitScriptVariables();
    RunScriptProcedure("BETRAG");
    EXPECT_EQ(bookkeeping.bookings, (std::vector<Booking>{{10, c.cents, false}}));
    EXPECT_DOUBLE_EQ(GetScriptNumber('\xE4'), c.cents / 100.0);
    FreeScriptVariables();
    std::string ignored;
    CloseScriptOutput(ignored);
  }
}

// A division by zero gives an empty preview and one error box naming the position, the message and
// the statement. The unsaved-changes flag survives, the end hook isn't called, the after-run
// callback runs once and the bookings are discarded once.
TEST_F(ProcedureRunnerTest, AnErrorInThePreviewEndsTheRunNotTheProgram) {
  amount = 0;
  SetKopfGeaendert();  // unsaved work of the user
  EXPECT_EQ(Preview("TEILEN"), "");
  EXPECT_TRUE(IsKopfGeaendert());
  ClearKopfGeaendert();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].helpId, kHelpScriptError);
  EXPECT_EQ(box.calls[0].text, "Position TEILEN: Division durch 0\n\xE4 = 1 / $v");
  EXPECT_FALSE(endedWith);
  EXPECT_EQ(environment.afterRuns, 1);
  EXPECT_EQ(bookkeeping.discarded, 1);
  EXPECT_FALSE(ScriptVariablesExist());
  EXPECT_EQ(CurrentNestingLevel(), -1);

  // With a divisor of 4, the next preview runs normally and opens no new box.
  amount = 4;
  EXPECT_EQ(Preview("TEILEN"), "Kopf\n");
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(ProcedureRunnerTest, AnErrorInADocumentDeletesTheOpenExchangeFile) {
  amount = 0;
  for (const bool switched : {false, true}) {
    SCOPED_TRACE(switched);
    switchFile = switched;
    OpenScriptOutput(MakeTempFileName("rechnung"));
    WriteOutputText("\"erste Zeile\",\r\n");
    InitScriptVariables();
    EXPECT_FALSE(RunScriptProcedureOrAbandon("TEILEN"));
    // "rechnung" stays when the run had gone on into "RECHLV": the host takes it only
    // with a booking, and the next document replaces it.
    EXPECT_EQ(std::filesystem::exists(folder.Path("rechnung.PC01")), switched);
    // Either way, the file being written when the error came is deleted.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("RECHLV.PC01")));
  }
  EXPECT_EQ(Errors(), std::vector<std::string>(2, "Position TEILEN: Division durch 0\n\xE4 = 1 / $v"));
  EXPECT_FALSE(endedWith);
  EXPECT_EQ(bookkeeping.discarded, 2);
}

// A text result and a KONTO that is fractional or not a number each end the run. The line after
// the message repeats the offending statement or account text.
TEST_F(ProcedureRunnerTest, TheResultMustBeANumberAndTheAccountWhole) {
  ASSERT_EQ(LoadTemplate(std::string(kLayout) +
                         "POSITION A\nVARS\n\xE4 = \"x\"\nEND\n"
                         "POSITION B\nKONTO 1.5\nVARS\n\xE4 = 1\nEND\n"
                         "POSITION C\nKONTO \"k\"\nVARS\n\xE4 = 1\nEND\n"),
            0);
  const struct {
    const char* position;
    const char* error;
  } cases[] = {
      {"A", "Position A: Variable \xE4 muss Zahl enthalten\n"},
      {"B", "Position B: ung\xFCltiges QV-Konto:  1.5\n 1.5"},
      {"C", "Position C: QV-Konto muss Zahl enthalten:  \"k\"\n \"k\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    box.calls.clear();
    EXPECT_EQ(Preview(c.position), "");
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
  }
}

// A position that calls itself, directly or in a ring, through any of the calling words,
// and expressions nested inside expressions, stop at one depth with a run error: the
// stack no longer overflows during a preview.
TEST_F(ProcedureRunnerTest, EveryRecursionOfTheLanguageEndsTheRunWithARunError) {
  // 120 levels of conditionals inside conditionals, and of formats inside formats, go past the
  // depth limit.
  std::string nested = "1", formats = "1";
  for (int i = 0; i < 120; ++i) {
    nested = "$B(1 ? " + nested + " : 0)";
    formats = "$a[" + formats + ":0]";
  }
  const struct {
    const char* name;
    std::string positions;
  } cases[] = {
      {"$P", "POSITION A\nPRINTNEVER\nVARS\n\xE4 = $P(\"A\")\nEND\n"},
      {"$*", "POSITION A\nPRINTNEVER\nVARS\n\xE4 = $*(\"A\")\nEND\n"},
      {"$PVOR", "POSITION A\nPRINTNEVER\nVARS\n\xE4 = $PVOR(\"k\", \"A\")\nEND\n"},
      {"$*VOR", "POSITION A\nPRINTNEVER\nVARS\n\xE4 = $*VOR(\"k\", \"A\")\nEND\n"},
      {"ring", "POSITION A\nPRINTNEVER\nVARS\n\xE4 = $P(\"B\")\nEND\nPOSITION B\nPRINTNEVER\nVARS\n\xE4 = $P(\"A\")\nEND\n"},
      {"format texts", "POSITION A\nVARS\na = 1\n\xE4 = 1\nFUSS\n" + formats + "\nEND\n"},
      {"conditionals", "POSITION A\nVARS\n\xE4 = " + nested + "\nEND\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case also adds OK, which calls KIND once through $P, so a working run right after the
    // failed one shows the depth was reset.
    ASSERT_EQ(LoadTemplate(std::string(kLayout) + c.positions + "POSITION OK\nVARS\n\xE4 = $P(\"KIND\")\nEND\n" +
                           "POSITION KIND\nPOS\nKind\nVARS\n\xE4 = 1\nEND\n"),
              0);
    box.calls.clear();
    EXPECT_EQ(Preview("A"), "");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(": Rekursionstiefe zu gro\xDF\n"), std::string::npos) << Errors()[0];
    EXPECT_EQ(CurrentNestingLevel(), -1);
    EXPECT_FALSE(endedWith);
    EXPECT_EQ(Preview("OK"), "OK\nKind\n");  // the depth counts from 0 again
  }
}

// Within the depth limit a chain of 40 positions each calling the next twice makes 2^40
// calls, and a text doubled statement by statement takes all memory: both stop at a limit.
TEST_F(ProcedureRunnerTest, ACallTreeOrATextGrowingWithoutEndStopsAtItsLimit) {
  // P0 to P39 each evaluate $P of the next position twice, so the calls double at each step while
  // the depth stays at 41.
  std::string positions;
  for (int i = 0; i < 40; ++i) {
    const std::string next = "$P(\"P" + std::to_string(i + 1) + "\")";
    positions += "POSITION P" + std::to_string(i) + "\nPRINTNEVER\nVARS\n\xE4 = " + next + " + " + next + "\nEND\n";
  }
  positions += "POSITION P40\nPRINTNEVER\nVARS\n\xE4 = 1\nEND\nPOSITION T\nVARS\na = \"xy\"\n";
  // a starts with 2 characters and doubles 40 times, which would make 2 * 2^40 characters.
  for (int i = 0; i < 40; ++i) positions += "a = $a + $a\n";
  ASSERT_EQ(LoadTemplate(std::string(kLayout) + positions + "END\n"), 0);
  EXPECT_EQ(Preview("P0"), "");
  EXPECT_EQ(Preview("T"), "");
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_TRUE(Errors()[0].find(": Zu viele Positionsaufrufe\n") != std::string::npos) << Errors()[0];
  EXPECT_EQ(Errors()[1], "Position T: Text zu lang\na = $a + $a");
  EXPECT_FALSE(endedWith);
}

// $SQRT(0 - 1) and $ROUND(5, 400) printed and booked 0.00 without a word.
TEST_F(ProcedureRunnerTest, AResultThatIsNoFiniteNumberIsARunErrorAndBooksNothing) {
  // For V the provider sets v to NaN, which the POS text prints. For BETRAG, which has no VARS,
  // the infinite result comes straight from the provider, so its error shows an empty statement.
  environment.providers["V"] = environment.providers["BETRAG"] = [](int) {
    SetScriptNumber('v', std::numeric_limits<double>::quiet_NaN());
    SetScriptNumber('\xE4', std::numeric_limits<double>::infinity());
    return true;
  };
  // G overflows: 1e20 * 1e20 times 1 followed by 300 zeros is about 1e340, beyond the largest
  // double.
  ASSERT_EQ(LoadTemplate(std::string(kLayout) +
                         "POSITION W\nKONTO 1\nVARS\n\xE4 = $SQRT(0 - 1)\nEND\n"
                         "POSITION R\nKONTO 1\nVARS\n\xE4 = $ROUND(5, 400)\nEND\n"
                         "POSITION G\nKONTO 1\nVARS\n\xE4 = 99999999999999999999 * 99999999999999999999 * 1" +
                         std::string(300, '0') + "\nEND\n"
                         "POSITION V\nKONTO 1\nPOS\n$v\nVARS\n\xE4 = 1\nEND\n"
                         "POSITION BETRAG\nKONTO 1\nEND\n"),
            0);
  const std::string error = "Ergebnis ist keine endliche Zahl";
  const struct {
    const char* position;
    std::string text;
  } cases[] = {
      {"W", "Position W: " + error + "\n\xE4 = $SQRT(0 - 1)"},
      {"R", "Position R: " + error + "\n\xE4 = $ROUND(5, 400)"},
      {"G", "Position G: " + error + "\n\xE4 = 99999999999999999999 * 99999999999999999999 * 1" + std::string(300, '0')},
      {"V", "Position V: " + error + "\n$v"},
      {"BETRAG", "Position BETRAG: " + error + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    box.calls.clear();
    EXPECT_EQ(Preview(c.position), "");
    EXPECT_EQ(Errors(), std::vector<std::string>{c.text});
  }
  // All five positions have KONTO 1, yet nothing was booked.
  EXPECT_TRUE(bookkeeping.bookings.empty());
  EXPECT_FALSE(endedWith);
}

// A provider that meets a damaged file or a fault of its own ends the run, not the
// program: the file error has shown its box and is not shown again.
TEST_F(ProcedureRunnerTest, AnyFailureInsideARunEndsThatRunOnly) {
  // BETRAG's provider throws a standard exception, and TEILEN's raises an index read error for
  // block 3.
  environment.providers["BETRAG"] = [](int) -> bool { throw std::out_of_range("Zelle fehlt"); };
  environment.providers["TEILEN"] = [](int) -> bool {
    RaiseFileSystemError(kErrorIndexRead, FileSystemErrorText(kErrorIndexRead, 3));
  };
  ASSERT_EQ(LoadTemplate(std::string(kLayout) + std::string(kPositions)), 0);
  // File errors go to fileErrors instead of a box, so Errors() holds only the exception text.
  SetFileSystemErrorHook([this](const CString& text) { fileErrors.emplace_back(text); });
  SetKopfGeaendert();
  for (const char* position : {"BETRAG", "TEILEN"}) {
    SCOPED_TRACE(position);
    OpenScriptOutput(MakeTempFileName("rechnung"));
    InitScriptVariables();
    EXPECT_FALSE(RunScriptProcedureOrAbandon(position));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("rechnung.PC01")));
    EXPECT_FALSE(ScriptVariablesExist());
  }
  // The hook captures this, so it is removed before the fixture ends.
  SetFileSystemErrorHook(nullptr);
  EXPECT_TRUE(IsKopfGeaendert());
  ClearKopfGeaendert();
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Zelle fehlt"), std::string::npos);
  EXPECT_EQ(fileErrors, std::vector<std::string>{"READ-Error Indexfile, Block 3"});
  EXPECT_EQ(bookkeeping.discarded, 2);
  EXPECT_EQ(environment.afterRuns, 2);
  EXPECT_FALSE(endedWith);
}

}  // namespace
