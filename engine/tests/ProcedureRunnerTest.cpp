#include "engine/ProcedureRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/Terminate.h"
#include "engine/AnsatzKopf.h"
#include "engine/tests/TemplateTestSupport.h"

namespace {

using qv::test::TemplateTest;
using Booking = qv::test::FakeBookkeeping::Booking;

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

class ProcedureRunnerTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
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
    SetProcessEndHook([this](int code) { endedWith = code; });
  }
  void TearDown() override {
    SetProcessEndHook([](int code) { std::exit(code); });
    TemplateTest::TearDown();
  }

  double amount = 0;
  bool switchFile = false;
  std::optional<int> endedWith;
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
  EXPECT_EQ(CurrentNestingLevel(), -1);
}

TEST_F(ProcedureRunnerTest, ADeliveryNoteLeavesOutFuss3AndSum) {
  bookkeeping.deliveryNote = true;
  EXPECT_EQ(Preview().substr(7, 30), "Kind                Fuss 1.01\n");
}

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
    EXPECT_FALSE(std::filesystem::exists(folder.Path("RECHLV.PC01")));
  }
  EXPECT_EQ(Errors(), std::vector<std::string>(2, "Position TEILEN: Division durch 0\n\xE4 = 1 / $v"));
  EXPECT_FALSE(endedWith);
  EXPECT_EQ(bookkeeping.discarded, 2);
}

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

}  // namespace
