/*
 * Tests the table of general template keywords and how the template environment combines it with
 * the keyword rows and hooks of an installed fee ordinance edition. It then tests the rounding,
 * share and summary keywords against a FibuKonten set as current, and finally keywords inside real
 * template runs. Lookups go through FindInNameTable over a table ordered by unsigned bytes. An
 * edition is installed with SetFeeOrdinance and removed by passing null; its rows win over the
 * general table, which still answers names the edition lacks.
 */
#include "engine/GeneralKeywords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/InternalError.h"
#include "engine/DocumentJob.h"
#include "engine/OutputSink.h"
#include "engine/RunError.h"
#include "engine/FibuKonten.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "engine/VormerkStore.h"
#include "engine/tests/EngineTestSupport.h"

namespace {

using qv::test::EngineTest;

TEST(GeneralKeywordsTest, AllTwentySixGeneralNamesAreFoundAndTheEditionsRowWins) {
  const std::span<const KeywordEntry> table = GeneralKeywordTable();
  ASSERT_EQ(table.size(), 26u);
  for (const KeywordEntry& row : table) {
    // Each name must find its own row by address, so no duplicate or misordered row can shadow it.
    const KeywordEntry* found = FindInNameTable(row.name, table);
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(found, &row);
  }
  EXPECT_EQ(table[8].name, "NEKO_ERL\x99S");
  EXPECT_EQ(FindInNameTable("NEKO_ERL\xD6S", table), nullptr);  // the 1252 spelling is another name
  // Only whole names match, so a prefix of ANTEIL is not found.
  EXPECT_EQ(FindInNameTable("ANTEI", table), nullptr);
  EXPECT_EQ(FindInNameTable("ZZZ", table), nullptr);
  EXPECT_NE(GetTemplateEnvironment().FindKeywordProvider("PAUSCHAL"), nullptr);
  // The general PAUSCHAL provider exists but answers false while no edition supplies the keyword.
  EXPECT_FALSE(GetTemplateEnvironment().FindKeywordProvider("PAUSCHAL")(0));  // until installed

  FeeOrdinanceDescriptor descriptor;
  int editionCalls = 0;
  const KeywordEntry editionRows[] = {{"PAUSCHAL", [&editionCalls](int) { return ++editionCalls > 0; }}};
  // The edition's lookup knows only PAUSCHAL, so ANTEIL below must still come from the general
  // table.
  descriptor.parameters.findKeyword = [&editionRows](std::string_view name) { return FindInNameTable(name, editionRows); };
  SetFeeOrdinance(&descriptor);
  EXPECT_TRUE(GetTemplateEnvironment().FindKeywordProvider("PAUSCHAL")(0));
  EXPECT_EQ(editionCalls, 1);
  EXPECT_NE(GetTemplateEnvironment().FindKeywordProvider("ANTEIL"), nullptr);
  SetFeeOrdinance(nullptr);
}

TEST(GeneralKeywordsTest, TablesMustBeStrictlyAscendingByUnsignedBytes) {
  EXPECT_TRUE(IsStrictlyAscending(GeneralKeywordTable()));
  // 12.1 is a shorter prefix and sorts before 12.1_, so this order is refused, as is a repeated
  // name.
  const KeywordEntry swapped[] = {{"12.1_", {}}, {"12.1", {}}};
  const KeywordEntry doubled[] = {{"A", {}}, {"A", {}}};
  const KeywordEntry umlautLast[] = {{"NEKO_ERLZ", {}}, {"NEKO_ERL\x99S", {}}};
  EXPECT_FALSE(IsStrictlyAscending(swapped));
  EXPECT_FALSE(IsStrictlyAscending(doubled));
  // The byte 0x99 sorts after Z only when bytes are compared unsigned, which this row checks.
  EXPECT_TRUE(IsStrictlyAscending(umlautLast));
}

TEST(GeneralKeywordsTest, TheEditionsHooksRunAroundEveryRunAndSeeSpecialPositions) {
  std::vector<std::string> calls;
  FeeOrdinanceDescriptor descriptor;
  descriptor.parameters.beforeScriptRun = [&calls] { calls.emplace_back("before"); };
  descriptor.parameters.afterScriptRun = [&calls] { calls.emplace_back("after"); };
  descriptor.parameters.positionResultHook = [&calls](std::string_view name, int result) {
    calls.push_back(std::string(name) + "=" + std::to_string(result));
  };
  SetFeeOrdinance(&descriptor);
  // The hooks are called in the order the run drives them, with Spezial passing the position name
  // and its result.
  GetTemplateEnvironment().BeforeScriptRun();
  GetTemplateEnvironment().Spezial("12.1", 1250);
  GetTemplateEnvironment().AfterScriptRun();
  SetFeeOrdinance(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "12.1=1250", "after"}));

  // Without hooks nothing is called and nothing fails.
  FeeOrdinanceDescriptor bare;
  SetFeeOrdinance(&bare);
  GetTemplateEnvironment().BeforeScriptRun();
  GetTemplateEnvironment().Spezial("12.1", 1);
  GetTemplateEnvironment().AfterScriptRun();
  SetFeeOrdinance(nullptr);
}

class RoundingTest : public EngineTest {
 protected:
  // Writes an installation file with a rounding rule, target hours and one group, loads its GLOBAL
  // section, creates the script variables and makes the fixture's accounts current for the
  // keywords.
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    qv::test::WriteBytes(program.Path("install/QVHB1218.INI"),
                         "[GLOBAL]\r\nRUND=0:5.00\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    InitScriptVariables();
    SetCurrentFibuKonten(&konten);
  }
  void TearDown() override {
    // Undoes the setup in reverse order: the accounts and document job are unset before the script
    // variables are freed.
    SetCurrentFibuKonten(nullptr);
    SetDocumentJob(nullptr);
    FreeScriptVariables();
    EngineTest::TearDown();
  }

  qv::test::TempDir program;
  FibuKonten konten{1, 1, false};
};

TEST_F(RoundingTest, RundBruttoOfAPartialInvoiceRoundsDownToTheStepAndSpreadsItOverTheNetAmounts) {
  // 10370 net plus 1970 VAT is the 123.40 gross set below. Rounding down gives 120.00, so -340 is
  // spread over the net account alone, and 10370 becomes 10030.
  konten.Buche(10, 10370, false);
  konten.Buche(-1, 1970, false);  // the VAT printed stays the VAT booked
  SetScriptNumber('\xE4', 123.40);
  DocumentJob job{2, false};
  SetDocumentJob(&job);
  ASSERT_TRUE(RUND_BRUTTO(0));
  EXPECT_NEAR(GetScriptNumber('r'), -3.40, 1e-9);
  EXPECT_EQ(konten.Konto(10).betrag, 10030);
  EXPECT_EQ(konten.Konto(-1).betrag, 1970);
  // Only index 0 answers; a second call with index 1 is false.
  EXPECT_FALSE(RUND_BRUTTO(1));

  job.kind = 0;
  // A job of kind 0 gets no rounding.
  EXPECT_FALSE(RUND_BRUTTO(0));
  job.kind = 3;
  EXPECT_FALSE(RUND_ENDBETRAG(0));  // only for kind 15 from 2007 on
}

TEST_F(RoundingTest, RundBruttoInThePreviewAnswersFalseWithoutEndingTheProgram) {
  SetScriptNumber('\xE4', 123.40);
  // No document job is set here, so both keywords answer false and no fatal text is raised.
  EXPECT_FALSE(RUND_BRUTTO(0));
  EXPECT_FALSE(RUND_ENDBETRAG(0));
  EXPECT_TRUE(fatalTexts.empty());
}

TEST_F(RoundingTest, KindFifteenFrom2007RoundsToTheNearestStep) {
  // For ordinance kind 15 the gross rounds to the nearest step: 123.40 up to 125.00 is +160, and
  // 121.00 down to 120.00 is -100. Kind 9 rounds down, giving -340.
  descriptor.ordinanceKind = 15;
  EXPECT_EQ(RundungsBetrag(123.40), 160);
  EXPECT_EQ(RundungsBetrag(121.00), -100);
  descriptor.ordinanceKind = 9;
  EXPECT_EQ(RundungsBetrag(123.40), -340);
}

TEST_F(RoundingTest, AnAmountTheBookingCannotHoldIsARunError) {
  // 21474836.48 is 2147483648 cents, one past the 32-bit maximum, so it is refused, while
  // 21474836.47 fits.
  EXPECT_THROW(RundungsBetrag(21474836.48), CScriptRunError);
  EXPECT_THROW(RundungsBetrag(-1e300), CScriptRunError);
  EXPECT_NO_THROW(RundungsBetrag(21474836.47));
}

TEST_F(RoundingTest, AnteilRunsOnceAndZusammenfassungNeedsTwoRecordings) {
  FibuKonten half(1, 2, false);
  SetCurrentFibuKonten(&half);
  // Half of 101 is 50.5, which rounds to 51.
  half.Buche(10, 101, false);
  // ANTEIL converts on index 0 only; index 1 answers false.
  EXPECT_TRUE(ANTEIL(0));
  EXPECT_FALSE(ANTEIL(1));
  EXPECT_EQ(half.Konto(10).betrag, 51);
  EXPECT_NEAR(GetScriptNumber('s'), 0.51, 1e-9);  // the template's part is the accounts

  VormerkStart("Zusammenfassung");
  VormerkEnde();
  // After one recording of Zusammenfassung the keyword is false, and after a second recording
  // index 1 is still false.
  EXPECT_FALSE(ZUSAMMENFASSUNG(0));
  VormerkStart("Zusammenfassung");
  VormerkEnde();
  EXPECT_FALSE(ZUSAMMENFASSUNG(1));
  VormerkClear();
}

}  // namespace

#include "engine/tests/TemplateTestSupport.h"

namespace {

// A template whose ANZEIGEN position never prints but whose VARS block calls $P with KIND,
// followed by a KIND position and a ZUSAMMENFASSUNG position printing Summe.
constexpr std::string_view kSummaryTemplate =
    "EINTEILUNG\n"
    "POSITION\n"
    "BREITE=30\n"
    "END\n"
    "POSITION ANZEIGEN\n"
    "PRINTNEVER\n"
    "VARS\n"
    "a = $P(\"KIND\")\n"
    "END\n"
    "POSITION KIND\n"
    "POS\n"
    "Art\n"
    "END\n"
    "POSITION ZUSAMMENFASSUNG\n"
    "POS\n"
    "Summe\n"
    "END\n";

class KeywordRunTest : public qv::test::TemplateTest {
 protected:
  // Clears the internal-error handler and any recordings a run may leave behind.
  void TearDown() override {
    SetInternalErrorHandler(nullptr);
    VormerkClear();
    TemplateTest::TearDown();
  }
};

TEST_F(KeywordRunTest, AnInternalErrorInsideARunAbortsTheRunNotTheProgram) {
  // The KIND provider asks for the document kind. The expected internal-error text and the empty
  // preview show that the run is aborted while the test process carries on.
  environment.providers["KIND"] = [](int) { return GetDocumentKind() == 0; };
  ASSERT_EQ(LoadTemplate(kSummaryTemplate), 0);
  environment.BeforeScriptRun();
  EXPECT_EQ(Preview(), "");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Interner Fehler 0xEFFF. Bitte rufen Sie den Quovel-Support an!"}));
}

TEST_F(KeywordRunTest, ZusammenfassungSwitchesToTheSummaryFileOnlyAfterTheSecondRecording) {
  environment.providers["ZUSAMMENFASSUNG"] = ZUSAMMENFASSUNG;
  ASSERT_EQ(LoadTemplate(kSummaryTemplate), 0);
  // The summary file is expected under this name in the test folder once the switch happens.
  const std::string summary = folder.Path("rechZusammen.PC01");
  OpenScriptOutput(MakeTempFileName("rechnung"));
  VormerkStart("Zusammenfassung");
  VormerkEnde();
  EXPECT_FALSE(ZUSAMMENFASSUNG(0));
  VormerkStart("Zusammenfassung");
  VormerkEnde();
  // Only after the second recording does the keyword switch, so the printed Summe line must land
  // in the summary file as a quoted field followed by a comma.
  EXPECT_TRUE(ZUSAMMENFASSUNG(0));
  rdSetMaskText("Summe", 0, 0);
  PrintLevels(0, false);
  std::string ignored;
  CloseScriptOutput(ignored);
  EXPECT_EQ(qv::test::ReadBytes(summary).substr(0, 8), "\"Summe\",");
}

}  // namespace
