/*
 * Checks how a file name is resolved along a ';'-separated list of folder alternatives, how such
 * lists expand their macros and variables, and how paths are normalized. The fixture builds a
 * temporary tree, points the program folder and install base at "prog", and answers the DATENPFAD
 * setting from dataPath. Fatal ends are turned into exceptions: the fatal box hook records the
 * box, and the process-end hook checks for exit code 99 and throws ProcessEnded so the test can go
 * on. Each case sets its environment variables through ScopedEnv objects that live only for that
 * case.
 */
#include "base/PathList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Fatal.h"
#include "base/InstallRoot.h"
#include "base/InstallationSetting.h"
#include "base/ParaAccess.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::ScopedEnv;

// Thrown by the process-end hook so that a fatal end unwinds out of ResolvePathList instead of
// ending the test process.
struct ProcessEnded {};

// Program folder "prog" with shipped files, a folder "other" and a drive "D:" with a data
// folder; fatal ends are caught by throwing from the process-end hook.
class PathListTest : public qv::test::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    for (const char* file : {"prog/only.txt", "prog/ZANSYS.INI", "prog/rechnung/vorlage.txt", "prog/INSTALL/x.ini",
                             "ddrive/Quovel/Daten/data.txt"}) {
      std::filesystem::create_directories(std::filesystem::path(dir.Path(file)).parent_path());
      qv::test::WriteBytes(dir.Path(file), "x");
    }
    std::filesystem::create_directories(dir.Path("other"));
    SetProgramDir(Prog().c_str());
    SetDataPath("");
    ASSERT_EQ(SetInstallBase(Prog().c_str(), InstallBaseFrom::Path), 0);
    // Only DATENPFAD is answered, and only while dataPath holds a value; every other name reads as
    // unset.
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      if (name == "DATENPFAD" && dataPath) return CString(*dataPath);
      return std::nullopt;
    });
    SetFatalBoxHook([this](const FatalBox& box) { fatalBox = box; });
    SetProcessEndHook([](int exitCode) {
      EXPECT_EQ(exitCode, 99);
      throw ProcessEnded{};
    });
  }
  void TearDown() override {
    SetInstallationSettingReader(nullptr);
    SetFatalBoxHook(nullptr);
    // Restores a real exit so that tests run later are not caught by this fixture's throwing hook.
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    SetProgramDir(nullptr);
    SetDataPath("");
    PipeTest::TearDown();
  }

  std::string Prog() const { return dir.Path("prog"); }

  qv::test::TempDir dir;
  std::optional<std::string> dataPath;
  std::optional<FatalBox> fatalBox;
};

TEST_F(PathListTest, ResolvesAlongTheAlternatives) {
  struct Case {
    const char* name;
    const char* list;
    std::vector<std::pair<const char*, std::optional<std::string>>> env;
    std::optional<std::string> data;  // DATENPFAD
    int expectedFound;
    std::string expectedName;
    const char* fatal = nullptr;  // the program ends with this text
    DWORD fatalHelpId = 0;
  };
  const std::string prog = Prog(), other = dir.Path("other");
  // A return of 1 means found, and name becomes the path that was chosen, written with forward
  // slashes. "$(!VAR)" stops at a set variable's folder even when the file is missing there, but
  // falls through when the variable is unset. An alternative that expands to nothing leaves the
  // marker "->?<-". A null list acts like "$P". Names match without regard to case but take the
  // spelling on disk. A drive letter is looked up through QV_DRIVE_<letter>. An unclosed "$("
  // fails with a help id.
  const Case cases[] = {
      {"only.txt", "$(QV_T_UNSET);$P", {{"QV_T_UNSET", std::nullopt}}, {}, 1, prog + "/only.txt"},
      {"only.txt", "$(!QV_T_SET);$P", {{"QV_T_SET", other}}, {}, 0, other + "/only.txt"},
      {"only.txt", "$(!QV_T_UNSET);$P", {{"QV_T_UNSET", std::nullopt}}, {}, 1, prog + "/only.txt"},
      {"only.txt", "$(QV_T_SET)", {{"QV_T_SET", other}}, {}, 0, other + "/only.txt"},
      {"only.txt", "$(QV_T_UNSET)", {{"QV_T_UNSET", std::nullopt}}, {}, 0, "->?<-/only.txt"},
      {"only.txt", ";$P", {}, {}, 0, "->?<-/only.txt"},
      {"only.txt", ";", {}, {}, 0, "->?<-/only.txt"},
      {"only.txt", "", {}, {}, 0, ""},
      {"only.txt", nullptr, {}, {}, 1, prog + "/only.txt"},
      {"missing.txt", "$P", {}, {}, 0, prog + "/missing.txt"},
      {"vorlage.txt", "$P\\rechnung", {}, {}, 1, prog + "/rechnung/vorlage.txt"},
      {"vorlage.txt", "$P\\\\rechnung", {}, {}, 1, prog + "/rechnung/vorlage.txt"},
      {"vorlage.txt", "$P//rechnung/", {}, {}, 1, prog + "/rechnung/vorlage.txt"},
      {"ZANSys.ini", "$P", {}, {}, 1, prog + "/ZANSYS.INI"},
      {"rechnung\\VORLAGE.TXT", "$P", {}, {}, 1, prog + "/rechnung/vorlage.txt"},
      {"only.txt", "$X$P", {}, {}, 1, prog + "/only.txt"},
      // Absolute names and names with a drive ignore the list.
      {"/no/such/file.txt", "$P", {}, {}, 0, "/no/such/file.txt"},
      {"X:\\ONLY.txt", "$(!QV_T_SET)", {{"QV_DRIVE_X", prog}, {"QV_T_SET", other}}, {}, 1, prog + "/only.txt"},
      // The data path, also on a drive, which needs its setting.
      {"data.txt", "$P;$$D", {}, dir.Path("ddrive/Quovel/Daten"), 1, dir.Path("ddrive/Quovel/Daten/data.txt")},
      {"data.txt", "$D", {{"QV_DRIVE_D", dir.Path("ddrive")}}, "D:\\Quovel\\Daten", 1,
       dir.Path("ddrive/Quovel/Daten/data.txt")},
      {"data.txt", "$D", {{"QV_DRIVE_D", std::nullopt}}, "D:\\Quovel\\Daten", 0, "D:/Quovel/Daten/data.txt"},
      {"data.txt", "$P;$D", {}, {}, 0, "", "DATENPFAD ist eine Pflichtangabe"},
      {"missing.txt", "$P;$(X", {}, {}, 0, "", "SEARCH_FILE: ) fehlt", 30369},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " along " + (c.list ? c.list : "(null)"));
    std::vector<std::unique_ptr<ScopedEnv>> env;
    // The overrides are scoped to this iteration, so no case sees another case's variables.
    for (const auto& [variable, value] : c.env) env.push_back(std::make_unique<ScopedEnv>(variable, value));
    dataPath = c.data;
    // Clears the data path left by the previous case, so each case goes back to its own DATENPFAD.
    SetDataPath("");
    box.shown.clear();
    fatalBox.reset();
    std::string name = c.name;
    if (!c.fatal) {
      EXPECT_EQ(ResolvePathList(name, c.list), c.expectedFound);
      EXPECT_EQ(name, c.expectedName);
      EXPECT_TRUE(box.shown.empty());
      continue;
    }
    // Captures stderr only to keep the fatal output out of the test log.
    testing::internal::CaptureStderr();
    EXPECT_THROW(ResolvePathList(name, c.list), ProcessEnded);
    testing::internal::GetCapturedStderr();
    // A help id marks a FatalError, which reaches the fatal box hook; without one the end is a
    // FatalMessage, which shows as one error packet on the box sink.
    if (c.fatalHelpId) {
      ASSERT_TRUE(fatalBox);  // FatalError
      EXPECT_EQ(fatalBox->helpId, c.fatalHelpId);
      EXPECT_EQ(fatalBox->text, c.fatal);
    } else {
      ASSERT_EQ(box.shown.size(), 1u);  // FatalMessage
      EXPECT_EQ(box.shown[0].kind, MSG_ERROR);
      EXPECT_EQ(box.shown[0].text, c.fatal);
    }
  }
}

TEST_F(PathListTest, ResolvePathWorksOnStrings) {
  CString name = "only.txt";
  EXPECT_EQ(ResolvePath(name, "$P"), 1);
  EXPECT_EQ(name, Prog() + "/only.txt");
}

TEST_F(PathListTest, ExpandsTheLocatorsMacros) {
  CZANParaAccess& registry = GetZanParaAccess();
  registry.SetIniFile('A', dir.Path("other/extra.ini").c_str());
  ScopedEnv unset("QV_T_UNSET", std::nullopt), empty("QV_T_EMPTY", ""), self("QV_T_SELF", "$(QV_T_SELF)x"),
      nested("QV_T_NESTED", "$p\\\\sub"), loop1("QV_T_LOOP1", "$(QV_T_LOOP2)"), loop2("QV_T_LOOP2", "a;$(QV_T_LOOP1)");
  const std::string root = Prog();
  struct Case {
    const char* list;
    std::string expected;
  };
  // In these cases an alternative containing an unset or empty variable is dropped whole. "$p"
  // inside a variable's value expands like "$P". Doubled backslashes collapse, while a leading
  // "//" is kept. "$a" gives the folder of the ini file registered for 'A' with a trailing slash,
  // and "$Q" expands to nothing.
  const Case cases[] = {
      {"$(QV_T_UNSET)x;$P/INSTALL", root + "/INSTALL"},
      {"a;b$(QV_T_EMPTY)c;d", "a;d"},
      {"$(QV_T_NESTED)", root + "/sub"},
      {"$P\\\\INSTALL;//server/x", root + "/INSTALL;//server/x"},
      {"$a", dir.Path("other") + "/"},
      {"$Qx", "x"},
      // Values that refer to themselves stop after 8 nested expansions and count as unset.
      {"$(QV_T_SELF);$P", root},
      {"y;$(QV_T_LOOP1)", "y;a;a;a;a;"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPathList(c.list), c.expected) << c.list;
  // Unregisters the ini file so that later tests do not see the 'A' folder.
  registry.SetIniFile('A', nullptr);
}

// Ten references to itself per level would take 10^8 expansions without the budget.
TEST_F(PathListTest, SelfReferenceRepeatedTenTimesExpandsToNothingWithinTheBudget) {
  std::string value;
  // Ten references per level, so the expansion must stop at kMaxPathListExpansions rather than
  // recurse through every copy.
  for (int i = 0; i < 10; ++i) value += "$(QVX);";
  ScopedEnv qvx("QVX", value);
  EXPECT_EQ(ExpandPathList("$(QVX)"), "");
  EXPECT_EQ(LastPathListExpansions(), kMaxPathListExpansions);
  EXPECT_EQ(ExpandPathList("$(QV_T_UNSET_TOO)"), "");
  EXPECT_EQ(LastPathListExpansions(), 1);  // every call has the whole budget
}

TEST_F(PathListTest, NormalizesVariablesSeparatorsAndForbiddenCharacters) {
  ScopedEnv x("QV_T_X", "y");
  ScopedEnv unset("QV_T_UNSET", std::nullopt);
  struct Case {
    const char* text;
    bool keepAsterisk;
    const char* expected;
  };
  // "%VAR%" is replaced by its value, and backslashes become slashes. ? : < > | " * become '-',
  // except the drive colon and, with keepAsterisk, '*'. An unset "%VAR%" and "%%" stay as written.
  const Case cases[] = {
      {"C:/a%QV_T_X%/b?c", false, "C:/ay/b-c"},
      {"C:\\a:b\\<x>|\"*", false, "C:/a-b/-x----"},
      {"a*b", true, "a*b"},
      {"%QV_T_UNSET%\\%%", false, "%QV_T_UNSET%/%%"},
  };
  for (const Case& c : cases) {
    CString text = c.text;
    // NormalizePath returns true exactly when it changed the text.
    EXPECT_EQ(NormalizePath(text, c.keepAsterisk), std::string_view(c.text) != c.expected) << c.text;
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
