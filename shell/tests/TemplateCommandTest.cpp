// The template commands: which file each opens, found first in the template folder's
// "rechnung", and the errors when a form has no name or the desktop cannot open it.

#include "shell/TemplateCommand.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tests/EngineTestSupport.h"
namespace qv::test {
namespace {

std::string OpenError(int code, const std::string& path) {
  // The literal is split after \xF6 because "ff" would otherwise be read as more hex digits of the
  // same escape.
  return "Fehler " + std::to_string(code) + " beim \xF6" "ffnen von\n" + path;
}

class TemplateCommandTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    // The installation file maps form letters to template names: FR, FÖ, FA, F1 and F9 each name a
    // template, while F2 is left empty so the missing-name error can be tested.
    WriteBytes(installDir.Path("QVHB1218.INI"),
               "[GLOBAL]\r\nSS=160\r\nFR=RECH\r\nF\xD6=BESCHEID\r\nFA=ANGEBOT\r\nF1=AUFMASS\r\nF2=\r\nF9=LIEFER\r\n"
               "[MG_GLOBAL]\r\nMA/I=A;;1;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    // The template folder comes from this setting; one test erases it to fall back to the
    // program's "vorlagen" folder.
    settings["VORLAGENPFAD"] = templates.Path();
    for (const char* name : {"rechnung/RECH.RTF", "RECH.RTF", "BESCHEID.RTF", "rechnung/ANGEBOT.RTF", "AUFMASS.RTF",
                             "LIEFER.RTF", ".RTF"})
      AddTemplate(templates.Path(), name);
    // By default the opener succeeds; tests that need a failure reinstall it with another exit
    // status.
    UseOpener(0);
  }

  static void AddTemplate(const std::string& folder, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path.string(), "{\\rtf1}");
  }

  // The recording opener: notes the path it was given and ends with the exit status.
  void UseOpener(int exitStatus) {
    // The script appends its first argument as a line to the record file, so Opened() lists every
    // path opened, in order.
    WriteBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\nexit " + std::to_string(exitStatus) +
                           "\n");
    // The script must be executable, or it would count as a missing opener.
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  }

  std::string Opened() { return ReadBytes(record); }

  // scratch is declared before opener and record, because their initializers call scratch.Path();
  // openerEnv follows opener for the same reason.
  TempDir program, installDir, templates, scratch;
  ScopedEnv installEnv{"_INSTALL_DIR", installDir.Path()};
  std::string opener = scratch.Path("opener");
  std::string record = scratch.Path("opened");
  ScopedEnv openerEnv{"QV_DESKTOP_OPENER", opener};
};

TEST_F(TemplateCommandTest, EachCommandOpensItsFormsTemplateFromRechnungFirst) {
  const struct {
    UINT command;
    std::string opened;
  } cases[] = {{40222, "rechnung/RECH.RTF"}, {40223, "BESCHEID.RTF"}, {40224, "rechnung/ANGEBOT.RTF"},
               {40225, "AUFMASS.RTF"},       {40233, "LIEFER.RTF"}};
  std::string expected;
  // Each command is expected to add one line to the record, in the order the commands run.
  for (const auto& c : cases) {
    OpenTemplateOfCommand(c.command);
    expected += templates.Path(c.opened) + "\n";
  }
  EXPECT_EQ(Opened(), expected);
  EXPECT_TRUE(Errors().empty());

  // With the copy in "rechnung" gone, the same command falls back to RECH.RTF in the template
  // folder itself.
  std::filesystem::remove(templates.Path("rechnung/RECH.RTF"));
  OpenTemplateOfCommand(40222);
  EXPECT_EQ(Opened(), expected + templates.Path("RECH.RTF") + "\n");
}

TEST_F(TemplateCommandTest, WithoutTheSettingTheTemplatesAreInTheProgramsFolder) {
  settings.erase("VORLAGENPFAD");
  AddTemplate(program.Path("vorlagen"), "RECH.RTF");
  OpenTemplateOfCommand(40222);
  EXPECT_EQ(Opened(), program.Path("vorlagen/RECH.RTF") + "\n");
}

TEST_F(TemplateCommandTest, AFormWithoutANameIsReportedAndNothingIsOpened) {
  OpenTemplateOfCommand(40226);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Formular F2 nicht definiert"});
  EXPECT_EQ(Opened(), "");  // not the file named ".RTF"
}

TEST_F(TemplateCommandTest, TheInstallationFileCommandOpensTheInstallationFile) {
  OpenTemplateOfCommand(40220);
  EXPECT_EQ(Opened(), installDir.Path("QVHB1218.INI") + "\n");
}

TEST_F(TemplateCommandTest, OpenerFailuresShowTheirWindowsCodeAndThePath) {
  const struct {
    int exitStatus;
    int code;
  } cases[] = {{5, 5}, {3, 31}, {4, 31}, {9, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exitStatus);
    // The recorded boxes are cleared each round so that only this round's single error is
    // compared.
    box.calls.clear();
    UseOpener(c.exitStatus);
    OpenTemplateOfCommand(40222);
    EXPECT_EQ(Errors(), std::vector<std::string>{OpenError(c.code, templates.Path("rechnung/RECH.RTF"))});
  }
}

TEST_F(TemplateCommandTest, AMissingTemplateOrFolderShowsTheLastPathTried) {
  std::filesystem::remove(templates.Path("rechnung/RECH.RTF"));
  std::filesystem::remove(templates.Path("RECH.RTF"));
  OpenTemplateOfCommand(40222);
  settings["VORLAGENPFAD"] = templates.Path("fehlt");
  OpenTemplateOfCommand(40222);
  OpenTemplateOfCommand(40221);  // no template of its own
  // Code 2 is expected for a missing file, 3 for a missing folder, and an empty path for a command
  // that has no template.
  EXPECT_EQ(Errors(), (std::vector<std::string>{OpenError(2, templates.Path("RECH.RTF")),
                                                OpenError(3, templates.Path("fehlt/RECH.RTF")), OpenError(2, "")}));
  EXPECT_EQ(Opened(), "");
}

TEST_F(TemplateCommandTest, AMissingOpenerCountsAsNoHandler) {
  ScopedEnv missing{"QV_DESKTOP_OPENER", scratch.Path("fehlt")};
  OpenTemplateOfCommand(40223);
  // An opener that does not exist is expected to give code 31, the same as exit statuses 3 and 4.
  EXPECT_EQ(Errors(), std::vector<std::string>{OpenError(31, templates.Path("BESCHEID.RTF"))});
}

}  // namespace
}  // namespace qv::test
