// Edition file names, the invoice-template folder, the scratch settings file and the text
// form of hundredths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Fixpunkt.h"
#include "base/ParaAccess.h"
#include "engine/EngineServices.h"
#include "engine/tests/EngineTestSupport.h"

namespace qv::test {
namespace {

// Checks, on the EngineTest fixture, four engine services: how an edition's file name is built
// from its number and date with an extension; where the invoice-template folder resolves, first as
// the program's "rechnung" folder and then, once the resolved path is forgotten, as the RECHPATH
// setting; that the scratch settings file lies in the TMP folder when no user file exists; and how
// hundredths print.
class EditionFilesTest : public EngineTest {};

TEST_F(EditionFilesTest, NamesCarryCodeMonthAndYear) {
  CDatum may1993, sep2008;
  // May 1993 yields "0593" (two-digit month, two-digit year); false gives the bare name without a
  // folder.
  EXPECT_EQ(MakeKoFileName({4, may1993.Make(1, 5, 1993)}, "INS", false), "QVLV0593.INS");
  EXPECT_EQ(MakeKoFileName({9, sep2008.Make(17, 9, 2008)}, "RTX", false), "QVHB0908.RTX");
  EXPECT_EQ(MakeKoFileName(RunningEdition(), "INI", false), "QVHB1218.INI");
}

TEST_F(EditionFilesTest, TemplateFolderIsTheSettingElseTheProgramsRechnungFolder) {
  TempDir program, templates;
  SetProgramDir(program.Path().c_str());
  std::filesystem::create_directories(program.Path("rechnung"));
  WriteBytes(program.Path("rechnung/QVHB1218.RTX"), "x");
  CString name = "QVHB1218.RTX";
  EXPECT_TRUE(ResolveRechPath(name));
  EXPECT_EQ(name, program.Path("rechnung/QVHB1218.RTX"));

  // Drops the path resolved above so the RECHPATH setting below is used.
  ForgetRechPathForTests();
  settings["RECHPATH"] = templates.Path();
  WriteBytes(templates.Path("QVHB1218.TSF"), "x");
  // With true the name comes back joined to the template folder.
  EXPECT_EQ(MakeKoFileName(RunningEdition(), "TSF", true), templates.Path("QVHB1218.TSF"));
}

TEST_F(EditionFilesTest, ScratchSettingsFileIsTheTemporaryFolderWithoutAUserFile) {
  ASSERT_FALSE(GetZanParaAccess().HasIniFile('U'));
  // The trailing backslash in TMP is dropped before "/qv.ini" is joined.
  ScopedEnv tmp("TMP", "/tmp/scratch\\");
  // Forgotten before and after, so no earlier path is reused here and this one does not reach
  // later tests.
  ForgetUserIniPathForTests();
  EXPECT_EQ(GetUserIniPath(), CString("/tmp/scratch/qv.ini"));
  ForgetUserIniPathForTests();
}

TEST_F(EditionFilesTest, FixedPointTextHasTwoDecimals) {
  EXPECT_EQ(CFixpunkt::ToString(12345), "123.45");
  // The sign stays ahead of the zero whole part.
  EXPECT_EQ(CFixpunkt::ToString(-5), "-0.05");
}

}  // namespace
}  // namespace qv::test
