// The installation file: locating and converting it, sections and keys, and the
// time-billing group lines of its "MG_" sections.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/InsConversion.h"
#include "engine/ZeitDaten.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

// Test view of a group: short name, long name, the kind bits (1 for /I, 2 for /A) and the hourly
// rate in cents.
struct Gruppe {
  std::string name, langname;
  int32_t arten = 0, satz = 0;
  bool operator==(const Gruppe&) const = default;
};

// The first call passes true to start at the beginning, and the walk stops when the kinds come
// back as 0. Groups named "-" are left out, and hours and activities are read but not compared.
std::vector<Gruppe> Gruppen() {
  std::vector<Gruppe> gruppen;
  CString name, langname, taetigkeiten;
  int32_t stunden = 0, satz = 0;
  for (int32_t arten = NextMitarbeitergruppe(name, langname, taetigkeiten, stunden, satz, true); arten != 0;
       arten = NextMitarbeitergruppe(name, langname, taetigkeiten, stunden, satz, false))
    if (name != "-") gruppen.push_back({std::string(name), std::string(langname), arten, satz});
  return gruppen;
}

class InstallationFileTest : public EngineTest {
 protected:
  // Puts two office groups, BUE as 1 and AUS as 2, into the database before the time data is
  // initialised, so group lines can name them.
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    Run("INSERT INTO QVMitarbeitergruppe (ID, Kurzname, Name) VALUES (1, 'BUE', 'Buero'), (2, 'AUS', 'Aussen')");
    InitZeitDaten();
  }
  void TearDown() override {
    FreeZeitDaten();
    EngineTest::TearDown();
  }

  void WriteIni(std::string_view text) { WriteBytes(installDir.Path("QVHB1218.INI"), text); }

  TempDir program, installDir;
  // Points the install folder at a fresh temporary folder for the fixture's lifetime. WriteIni
  // writes there, while console and demo sources sit in the program folder.
  ScopedEnv installEnv{"_INSTALL_DIR", installDir.Path()};
};

TEST_F(InstallationFileTest, GroupLinesMakeGroupsWithKindsAndRates) {
  ResetMitarbeitergruppen();
  // IA names both sides, kinds 1 and 2, which gives 3, and 55.5 is held as 5550 cents.
  EXPECT_EQ(ParseMitarbeitergruppe("MA/IA=Meister;V1;55.5;0"), 0);
  EXPECT_EQ(Gruppen(), (std::vector<Gruppe>{{"MA", "Meister", 3, 5550}}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(InstallationFileTest, BadOrShortGroupLinesAddNoGroup) {
  ResetMitarbeitergruppen();
  // Three lines fail: a comma in the rate, a line cut short after the rate, and text as the
  // allowance. Only the first and third carry an error text of their own.
  EXPECT_EQ(ParseMitarbeitergruppe("MA/I=Meister;;55,5;0"), -1);
  EXPECT_EQ(ParseMitarbeitergruppe("MA/I=Meister;;55"), -1);
  EXPECT_EQ(ParseMitarbeitergruppe("MA/I=Meister;;55;1x"), -1);
  EXPECT_TRUE(Gruppen().empty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Syntaxfehler in Stundensatzangabe: 55,5",
                                                "Syntaxfehler in Tagegeldangabe: 1x"}));
}

TEST_F(InstallationFileTest, UnknownOfficeGroupIsSkippedAndTheGroupAdded) {
  ResetMitarbeitergruppen();
  // XYZ is not an office group in the database, so it is reported and skipped while BUE is kept
  // and the group is added.
  EXPECT_EQ(ParseMitarbeitergruppe("MA/A=Meister;;60;0;BUE,XYZ"), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Mitarbeitergruppe XYZ in Zeile \"MA/A...\" nicht gefunden"});
  // Office group 1 in an outside group adds kind 4.
  EXPECT_EQ(Gruppen(), (std::vector<Gruppe>{{"MA", "Meister", 2 | 4, 6000}}));
}

TEST_F(InstallationFileTest, LaterLineOfTheSameNameAndSideReplacesTheGroup) {
  ResetMitarbeitergruppen();
  // A second line with the same name and side replaces the first instead of adding a group.
  ParseMitarbeitergruppe("MB/I=Alt;;10;0");
  ParseMitarbeitergruppe("MB/I=Neu;;20;0");
  EXPECT_EQ(Gruppen(), (std::vector<Gruppe>{{"MB", "Neu", 1, 2000}}));
}

TEST_F(InstallationFileTest, UnreadableGroupLineFailsTheSelectionWithoutEndingTheProgram) {
  // A line without '=' cannot be split, so the whole section load returns -1, reported as an error
  // message rather than a fatal end.
  WriteIni("[GLOBAL]\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I Meister\r\n");
  EXPECT_EQ(LoadInstallationSection("GLOBAL"), -1);
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"Syntaxfehler in Position: 'MA/I Meister' der Steuerdatei, Zeichen '='"});
  EXPECT_TRUE(fatalTexts.empty());
}

// Builds count CRLF lines, each made of prefix, a running number from 1 and suffix.
std::string Lines(const std::string& prefix, int count, const std::string& suffix) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += prefix + std::to_string(i) + suffix + "\r\n";
  return lines;
}

// Every error of the group lines in a file's "MG_" section: a line the reader cannot take
// apart fails the selection, the others lose the line or the one item, and a lookup of a
// group the file does not define complains.
TEST_F(InstallationFileTest, EachTimeDataErrorOfTheFileHasItsTextAndItsEffect) {
  std::string bueros;
  // A list of 41 office groups, which the expected error shows is too many.
  for (int i = 0; i < 41; ++i) bueros += i == 0 ? "BUE" : ",BUE";
  // Lines that cannot be taken apart fail the load and leave no groups. An error in a single item
  // drops that line, but the following MB line is still read. An unknown office group keeps its
  // group.
  const struct {
    std::string groupLines;
    int result;
    std::vector<Gruppe> groups;
    std::string error;
  } cases[] = {
      {"MA/I Meister\r\n", -1, {}, "Syntaxfehler in Position: 'MA/I Meister' der Steuerdatei, Zeichen '='"},
      {"=Meister;;1;0\r\n", -1, {}, "Syntaxfehler in Position: '=Meister;;1;0' der Steuerdatei, Zeichen '='"},
      {"MA=Meister;;1;0\r\n", -1, {}, "Syntaxfehler in Position: 'MA=Meister;;1;0' der Steuerdatei, Zeichen '/'"},
      {"MA/I/A=Meister;;1;0\r\n", -1, {},
       "Syntaxfehler in Position: 'MA/I/A=Meister;;1;0' der Steuerdatei, Zeichen '/'"},
      {"MA/I=M\xFCller;;1;0;BUE;X\r\n", -1, {},
       "Syntaxfehler in Position: 'M\xFCller' der Steuerdatei, zu viele Trennzeichen"},
      {"MA/I=Meister;;55,5;0\r\nMB/I=B;;1;0\r\n", 0, {{"MB", "B", 1, 100}}, "Syntaxfehler in Stundensatzangabe: 55,5"},
      {"MA/I=Meister;;55;1x\r\nMB/I=B;;1;0\r\n", 0, {{"MB", "B", 1, 100}}, "Syntaxfehler in Tagegeldangabe: 1x"},
      {"MA/A=Meister;;60;0;BUE,XYZ\r\n", 0, {{"MA", "Meister", 2 | 4, 6000}},
       "Mitarbeitergruppe XYZ in Zeile \"MA/A...\" nicht gefunden"},
      {"MA/I=Meister;;60;0;" + bueros + "\r\nMB/I=B;;1;0\r\n", 0, {{"MB", "B", 1, 100}},
       "Zu viele QV-Mitarbeitergruppen"},
  };
  // Every case starts afresh, with messages cleared and the cached file forgotten, so each file is
  // read and its group section parsed again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    box.calls.clear();
    ForgetInstallationFileForTests();
    WriteIni("[GLOBAL]\r\nSS=160\r\n[MG_GLOBAL]\r\n" + c.groupLines);
    EXPECT_EQ(LoadInstallationSection("GLOBAL"), c.result);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
    EXPECT_EQ(Gruppen(), c.groups);
    EXPECT_TRUE(fatalTexts.empty());
  }

  // Twenty groups with the two catch-all groups: the nineteenth line is one too many.
  box.calls.clear();
  ForgetInstallationFileForTests();
  // Nineteen numbered lines of inside groups: the first 18 are taken and the 19th is refused.
  WriteIni("[GLOBAL]\r\nSS=160\r\n[MG_GLOBAL]\r\n" + Lines("G", 19, "/I=X;;1;0"));
  EXPECT_EQ(LoadInstallationSection("GLOBAL"), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Zu viele KO-Mitarbeitergruppen"});
  EXPECT_EQ(Gruppen().size(), 18u);
  EXPECT_EQ(Gruppen().back().name, "G18");

  box.calls.clear();
  // Lookups of an unknown group, or of a side a group does not have, answer 0 and report an error.
  EXPECT_EQ(GetMitarbeitergruppeSatz("G19", 0), 0);
  EXPECT_EQ(GetMitarbeitergruppeStunden("G1", 1), 0);  // an inside group only
  EXPECT_EQ(Errors(), (std::vector<std::string>{"KO-Mitarbeitergruppe G19 nicht gefunden",
                                                "KO-Mitarbeitergruppe G1 nicht gefunden"}));
}

TEST_F(InstallationFileTest, EmptyKeyOfTheSectionReadsGlobalAndNamesAreCutToEight) {
  WriteIni("[GLOBAL]\r\nKMSATZ=0.30\r\nSS=160\r\nAMT=J\r\n[MG_GLOBAL]\r\nMA/I=A;;1;0\r\n[muellerb]\r\nKMSATZ=\r\nAMT=N\r\n");
  // The only bearer with a share chooses the section.
  AddOrder();
  ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  Run("INSERT INTO QVAdresse (ID, Kurzname) VALUES (501, 'MUELLERBAU01')");
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, 501, 4))");
  ansatz.Load(11, 1);
  ASSERT_EQ(LoadKostentraeger(), 1);
  // The bearer's short name MUELLERBAU01 is cut to eight upper-case characters, MUELLERB, which
  // selects the section written in lower case. Its empty KMSATZ falls back to GLOBAL's 0.30, which
  // is 30 cents, while its AMT=N overrides GLOBAL.
  ASSERT_EQ(SelectInstallationSectionForKostentraeger(), 0);
  EXPECT_EQ(GetInstallationSection(), "MUELLERB");
  EXPECT_EQ(GetInstallationString("KMSATZ"), "0.30");
  EXPECT_EQ(GetKmSatz(), 30);
  EXPECT_FALSE(IsAmt());
}

TEST_F(InstallationFileTest, SameGroupSectionIsParsedOnce) {
  WriteIni("[GLOBAL]\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=A;;1;0\r\n[MG_OTHER]\r\nMO/I=O;;1;0\r\n");
  ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  // The hours set after the first load survive the load for KUNDE, which has no group section of
  // its own and uses MG_GLOBAL, so that section is not parsed a second time.
  SetMitarbeitergruppeStunden("MA", 0, 500);
  ASSERT_EQ(LoadInstallationSection("KUNDE"), 0);  // no MG_KUNDE: MG_GLOBAL again
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 0), 500);
  ASSERT_EQ(LoadInstallationSection("OTHER"), 0);
  // A different group section replaces the groups entirely.
  EXPECT_EQ(Gruppen(), (std::vector<Gruppe>{{"MO", "O", 1, 100}}));
}

TEST_F(InstallationFileTest, SectionWithoutTargetHoursIsRefusedEveryTime) {
  WriteIni("[GLOBAL]\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=A;;1;0\r\n[X]\r\nSS=0\r\n[MG_X]\r\nMX/I=X;;1;0\r\n");
  // SS=0 counts as no target hours, and each load of X refuses and complains again.
  EXPECT_EQ(LoadInstallationSection("X"), -1);
  EXPECT_EQ(LoadInstallationSection("X"), -1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Keine Sollstunden in Installationsdatei angegeben",
                                                "Keine Sollstunden in Installationsdatei angegeben"}));
}

TEST_F(InstallationFileTest, CommentLineEndsTheGroupsBelowIt) {
  // A line starting with ';' ends the group lines, so MB below it is never read.
  WriteIni("[GLOBAL]\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=A;;1;0\r\n; alt\r\nMB/I=B;;1;0\r\n");
  ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  EXPECT_EQ(Gruppen(), (std::vector<Gruppe>{{"MA", "A", 1, 100}}));
}

TEST_F(InstallationFileTest, ConsoleFileIsConvertedIntoTheInstallFolder) {
  // The console file sits in the program's install folder. Conversion writes the INI into the
  // install folder taken from the environment and leaves the program folder untouched.
  WriteBytes(program.Path("install/QVHB1218.INS"),
             "//Stand 05/93\r\nAMT J\r\nSS 160\r\nMG1 I Leiter 1,2 60.50 0\r\nMG2 A Helfer 3 45.00 0 // Aushilfe\r\n"
             "$MUELLER\r\nUS V\r\nKMSATZ 0.30\r\n\x1A");
  const auto programFiles = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(program.Path()))
      names.push_back(entry.path().string());
    return names;
  };
  const std::vector<std::string> before = programFiles();
  ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  // Each MG line becomes NAME/SIDE=long name;kinds;rate;allowance with any trailing text kept, and
  // the $MUELLER line opens section MUELLER.
  EXPECT_EQ(ReadBytes(installDir.Path("QVHB1218.INI")),
            "; Stand 09/96\r\n[GLOBAL]\r\nAMT=J\r\nSS=160\r\n[MG_GLOBAL]\r\nMG1/I=Leiter;1,2;60.50;0\r\n"
            "MG2/A=Helfer;3;45.00;0 // Aushilfe\r\n[GLOBAL]\r\nKMSATZ=0.30\r\n[MUELLER]\r\nUS=2\r\n");
  EXPECT_EQ(programFiles(), before);
  // Exactly one message is shown, an acknowledgement of the conversion.
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ACK);
  EXPECT_EQ(box.calls[0].text, "INS Datei der Konsole-Kostenordnung erfolgreich übernommen"_cp);
  EXPECT_EQ(Gruppen(), (std::vector<Gruppe>{{"MG1", "Leiter", 1, 6050}, {"MG2", "Helfer", 2, 4500}}));
  EXPECT_EQ(GetInstallationString("KMSATZ"), "0.30");
  ASSERT_EQ(LoadInstallationSection("MUELLER"), 0);
  // The MUELLER section of the converted file yields a default VAT kind of 2.
  EXPECT_EQ(GetDefaultUstArt(), 2);
}

// A console line starting with "[" became a section header of the profile file, and every
// key after it silently left GLOBAL.
TEST_F(InstallationFileTest, ConsoleLinesThatWouldReadAsSectionHeadersStayComments) {
  WriteBytes(program.Path("install/QVHB1218.INS"),
             "[FOO] x\r\n  [BAR]\r\nAMT J\r\nKMSATZ 0.30 //[BAZ]\r\nSS 160\r\nMG1 I Leiter 1 60.50 0\r\n");
  ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  EXPECT_EQ(ReadBytes(installDir.Path("QVHB1218.INI")),
            "[GLOBAL]\r\n// [FOO]=x\r\n//   [BAR]\r\nAMT=J\r\n; [BAZ]\r\nKMSATZ=0.30 \r\nSS=160\r\n"
            "[MG_GLOBAL]\r\nMG1/I=Leiter;1;60.50;0\r\n");
  // AMT and KMSATZ still come from GLOBAL, since no bracketed console line became a section
  // header.
  EXPECT_TRUE(IsAmt());
  EXPECT_EQ(GetKmSatz(), 30);
}

TEST_F(InstallationFileTest, ConvertedCommentsKeepTheGroupsVisible) {
  WriteBytes(program.Path("install/QVHB1218.INS"),
             "SS 160\r\nMG1 I Eins 1 10.00 0 // erste\r\n// dazwischen\r\nMG2 I Zwei 1 20.00 0\r\n");
  ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  // Trailing // comments and // comment lines do not end the group lines the way ';' does in the
  // INI, so both groups are read.
  EXPECT_EQ(Gruppen(), (std::vector<Gruppe>{{"MG1", "Eins", 1, 1000}, {"MG2", "Zwei", 1, 2000}}));
}

TEST_F(InstallationFileTest, MgLinesJoinTheirFields) {
  EXPECT_EQ(ConvertMgLine("MG1 I Leiter 1,2 60.50 0"), "MG1/I=Leiter;1,2;60.50;0");
  // A quoted long name keeps its spaces and loses its quotes, and trailing office groups are
  // joined with commas.
  EXPECT_EQ(ConvertMgLine("MG3 A \"Dipl. Ing.\" 1 70.00 0 BUE AUS"), "MG3/A=Dipl. Ing.;1;70.00;0;BUE,AUS");
}

TEST_F(InstallationFileTest, DemoFileIsCopiedIntoTheInstallFolder) {
  std::filesystem::create_directories(program.Path("demo/install"));
  WriteBytes(program.Path("demo/install/QVHB1218.INI"), "[GLOBAL]\r\nSS=100\r\n[MG_GLOBAL]\r\nMA/I=A;;1;0\r\n");
  ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  // With no INI and no console file, the demo INI is copied unchanged, and SS=100 is read as 10000
  // hundredths.
  EXPECT_EQ(ReadBytes(installDir.Path("QVHB1218.INI")), ReadBytes(program.Path("demo/install/QVHB1218.INI")));
  EXPECT_EQ(GetSollstunden(), 10000);
}

TEST_F(InstallationFileTest, NoFileAtAllEndsTheProgram) {
  try {
    // Finding no installation file ends the process with exit code 99 through ProcessEnded, after
    // one fatal text naming both demo paths.
    LocateInstallationFile();
    FAIL();
  } catch (const ProcessEnded& end) {
    EXPECT_EQ(end.exitCode, 99);
  }
  ASSERT_EQ(fatalTexts.size(), 1u);
  EXPECT_EQ(fatalTexts[0], "Installationsdatei: " + program.Path("demo/install/QVHB1218.INI") + " bzw. " +
                               program.Path("demo/install/QVLV0593.INS") + "\nnicht gefunden");
}

}  // namespace
}  // namespace qv::test
