/*
 * Checks that reading template text fills the global tables of positions and column definitions.
 * Each test writes text into the fixture's temporary folder, loads it through LoadRtxFileFrom or
 * the fixture's LoadTemplate, then queries the loaded state with FindRtxPosition,
 * GetMaskDefinition and RtxPositionCount. It reads the captured error messages through Errors.
 * These tables and the captured messages are shared global state, so tests clear box.calls between
 * loads and reset the masks with InitAusgabeMasken before loading again. The last test follows the
 * whole path from a fee ordinance and the RECHPATH setting to the file.
 */
#include "engine/TemplateFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/Betrag.h"
#include "base/InstallationSetting.h"
#include "engine/EditionFiles.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/tests/TemplateTestSupport.h"

namespace {

using qv::test::TemplateTest;

// The file is read in binary so its bytes arrive unchanged; a file that cannot be opened yields an
// empty string.
std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each "\n" becomes "\r\n" and a 0x1A end-of-file byte is appended, so "ab\n" becomes
// "ab\r\n\x1A".
std::string WithDosLineEnds(const std::string& text) {
  std::string dos;
  for (const char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return dos + "\x1A";
}

// Everything the reader keeps of the positions and the columns, as text.
std::string DescribeTable() {
  std::ostringstream out;
  for (const char* name : {"DREI", "EINS", "LEER", "ZWEI"}) {
    const RtxPosition& position = FindRtxPosition(name);
    out << position.name << " flags=" << int(position.flags);
    for (int mask = 0; mask < kMaskCount; ++mask)
      if (position.blocks[mask]) out << " [" << mask << "]=" << *position.blocks[mask];
    if (position.vars) out << " VARS=" << *position.vars;
    if (position.konto) out << " KONTO=<" << *position.konto << ">";
    out << "\n";
  }
  for (int mask = 0; mask < 4; ++mask) {
    const MaskDefinition& definition = GetMaskDefinition(mask);
    out << mask << ": " << definition.start << " " << definition.width << " " << definition.horizontal << "\n";
  }
  return out.str();
}

class TemplateFileTest : public TemplateTest {
 protected:
  // Copies both include files and the template, the template under the name LoadTemplate also
  // uses, either as they are or with DOS line ends.
  void WriteFixture(bool dos) {
    for (const char* name : {"inc1.rtx", "inc2.rtx"}) {
      const std::string text = DataFile(name);
      qv::test::WriteBytes(folder.Path(name), dos ? WithDosLineEnds(text) : text);
    }
    const std::string text = DataFile("template.rtx");
    qv::test::WriteBytes(folder.Path("QVHB1218.RTX"), dos ? WithDosLineEnds(text) : text);
  }
};

TEST_F(TemplateFileTest, ReadsPositionsColumnsAndIncludesTheSameWithDosLineEnds) {
  WriteFixture(false);
  ASSERT_EQ(LoadRtxFileFrom(folder.Path("QVHB1218.RTX")), 0);
  // Both line-end styles must produce this same text, so neither CR nor the trailing 0x1A may
  // survive in a block, in VARS or in KONTO.
  const std::string expected =
      "DREI flags=64\n"
      "EINS flags=33 [0]=Euro VARS=\xE4 = 1 + 2 KONTO=<  100 >\n"
      "LEER flags=0\n"
      "ZWEI flags=0 [2]=zwei a [3]=zwei b KONTO=< 20>\n"
      "0: 0 20 0\n"
      "1: 20 10 -1\n"
      "2: 0 10 0\n"
      "3: 0 10 0\n";
  EXPECT_EQ(DescribeTable(), expected);
  EXPECT_EQ(RtxPositionCount(), 4u);
  // Each included file counts its own lines; the outer count goes on after it.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          folder.Path("inc2.rtx") + " - Ung\xFCltige Zeile (2): falsch",
                          folder.Path("inc1.rtx") + " - Ung\xFCltige Zeile (5): unsinn",
                      }));

  // Masks and captured messages are reset before the second load, so its column definitions and
  // its two errors are checked on their own.
  InitAusgabeMasken();
  box.calls.clear();
  WriteFixture(true);
  ASSERT_EQ(LoadRtxFileFrom(folder.Path("QVHB1218.RTX")), 0);
  EXPECT_EQ(DescribeTable(), expected);
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(TemplateFileTest, CurrencyLinesFollowTheProgramsCurrency) {
  const std::string text = "POSITION A\nPOS\n#WE Euro\n#WD Mark\nEND\n";
  ASSERT_EQ(LoadTemplate(text), 0);
  EXPECT_EQ(FindRtxPosition("A").blocks[0], "Euro");
  // The currency is global and is restored right after the load, before the check, so later tests
  // see the euro setting again.
  g_currentCurrency[0] = CBetrag::kDM;
  ASSERT_EQ(LoadTemplate(text), 0);
  g_currentCurrency[0] = CBetrag::kEuro;
  EXPECT_EQ(FindRtxPosition("A").blocks[0], "Mark");
}

TEST_F(TemplateFileTest, DuplicateOrMissingNamesFailTheLoad) {
  EXPECT_EQ(LoadTemplate("POSITION B\nEND\nPOSITION A\nEND\nPOSITION B\nEND\n"), -1);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Positionsnummer B doppelt definiert"});
  box.calls.clear();
  EXPECT_EQ(LoadTemplate("POSITION A\nEND\n\nPOSITION\n"), -1);
  EXPECT_EQ(Errors(), std::vector<std::string>{folder.Path("QVHB1218.RTX") + " (4): Positionsnummer fehlt"});
}

// A file including itself recursed until the stack overflowed at start-up; blocks grew
// past the format's 5118 bytes; start and width up to 2^32 - 1 became negative ints.
TEST_F(TemplateFileTest, SelfIncludesLongBlocksAndHugeColumnsFailTheLoadWithTheirLine) {
  const std::string file = folder.Path("QVHB1218.RTX");
  const std::string longest(5118 - 2, 'x');  // with the line "y" and its line break
  // Each case carries the messages its load must produce; a case with two messages is the one
  // expected to load with 0, see the result check below.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
  } cases[] = {
      {"includes itself", "\nINCLUDE QVHB1218.RTX\n", {file + " (2): Rekursionstiefe zu gro\xDF: " + file}},
      {"block of 5119 bytes", "POSITION A\nPOS\n" + longest + "\nyz\nmore\nEND\n",
       {file + " (4): Block l\xE4nger als 5118 Bytes"}},
      {"columns", "EINTEILUNG\nPOSITION\nBREITE=4294967295\nANFANG=5120\nKOPF\nBREITE=5119\nANFANG=5119\nEND\n",
       {"rdLiesSpalte: Fehler in Breitenangabe", "Fehler in Angabe der Anfangsspalte"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box.calls.clear();
    EXPECT_EQ(LoadTemplate(c.text), c.errors.size() == 2 ? 0 : -1);
    EXPECT_EQ(Errors(), c.errors);
  }
  // The columns case runs last, so the masks still hold its values: POSITION, mask 0, keeps width
  // 0, and KOPF, mask 1, takes 5119 for both start and width.
  EXPECT_EQ(GetMaskDefinition(0).width, 0u);
  EXPECT_EQ(GetMaskDefinition(1).width, 5119u);
  EXPECT_EQ(GetMaskDefinition(1).start, 5119u);
  box.calls.clear();
  // With "y" instead of "yz" the block is exactly 5118 bytes and loads.
  ASSERT_EQ(LoadTemplate("POSITION A\nPOS\n" + longest + "\ny\nEND\n"), 0);
  EXPECT_EQ(FindRtxPosition("A").blocks[0]->size(), 5118u);
}

TEST_F(TemplateFileTest, LongNamesAreCutAndUnknownNamesAreRunErrors) {
  // A 26-letter name is cut to its first 19 letters. The missing END only adds the early
  // end-of-file message, and the load still answers 0.
  ASSERT_EQ(LoadTemplate("POSITION ABCDEFGHIJKLMNOPQRSTUVWXYZ\nPOS\nx\n"), 0);
  EXPECT_EQ(FindRtxPosition("ABCDEFGHIJKLMNOPQRS").blocks[0], "x");
  EXPECT_EQ(Errors(), std::vector<std::string>{"getLine: Vorzeitiges Dateiende"});
  try {
    FindRtxPosition("NIX");
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "Position NIX nicht definiert");
  }
}

TEST_F(TemplateFileTest, AKeywordLongerThanANameKeepsItsFullNameAndBindsItsProvider) {
  // With a provider registered under the 21-letter name, the position keeps that full name rather
  // than a cut one, and the provider is bound. Only its presence is checked, never its answer.
  environment.providers["ABCDEFGHIJKLMNOPQRSTU"] = [](int) { return false; };
  ASSERT_EQ(LoadTemplate("POSITION ABCDEFGHIJKLMNOPQRSTU\nPOS\nx\nEND\n"), 0);
  EXPECT_TRUE(FindRtxPosition("ABCDEFGHIJKLMNOPQRSTU").provider);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(TemplateFileTest, TheRunningEditionsTemplateAndItsIncludesAreFoundUnderRechpath) {
  // With no environment installed, the path must come from the RECHPATH installation setting
  // supplied below, not from the fixture's FakeEnvironment.
  SetTemplateEnvironment(nullptr);
  FeeOrdinanceDescriptor descriptor;
  descriptor.stateCode = "HB";
  descriptor.ordinanceKind = 9;
  descriptor.ordinanceDate = 0xED92;  // 18.12.2018
  descriptor.maxPositions = 580;
  SetFeeOrdinance(&descriptor);
  SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
    if (name == "RECHPATH") return CString(folder.Path());
    return std::nullopt;
  });
  ForgetRechPathForTests();
  qv::test::WriteBytes(folder.Path("teil.rtx"), "POSITION B\nEND\n");
  // The include is found next to the template in the RECHPATH folder, so both positions, A and B,
  // are loaded.
  qv::test::WriteBytes(folder.Path("QVHB1218.RTX"), "POSITION A\nEND\nINCLUDE teil.rtx\n");
  const int result = LoadRtxFile();
  // The readers and the ordinance are cleared before any EXPECT. descriptor is a local, so leaving
  // it installed would leave a dangling pointer once the test returns.
  SetInstallationSettingReader(nullptr);
  ForgetRechPathForTests();
  SetFeeOrdinance(nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(RtxPositionCount(), 2u);
  EXPECT_EQ(FindRtxPosition("B").name, "B");
}

}  // namespace
