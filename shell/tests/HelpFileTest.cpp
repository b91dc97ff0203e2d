/*
 * Tests finding and showing the help file. FakeViewer records each Show call and answers with a
 * set value. The fixture publishes product name and version, points the program folder at a
 * temporary tree with a redist folder, forgets the cached help path and installs the fake viewer.
 * The file is redist/<product><version><language>.html. LC_ALL and LC_MESSAGES are unset so LANG
 * alone picks the language. Errors are read from the pipe's box calls.
 */
#include "shell/HelpFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/PathList.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"
#include "shell/ApplicationInfo.h"
#include "shell/ShellStrings.h"

namespace qv::test {
namespace {

class FakeViewer : public HelpViewer {
 public:
  int Show(const CString& path, DWORD_PTR data, UINT command) override {
    shown.push_back({std::string(path), data, command});
    return answer;
  }
  struct Call {
    std::string path;
    DWORD_PTR data;
    UINT command;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> shown;
  int answer = 1;
};

class HelpFileTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    RegisterShellStrings();
    info.SetInfoString(ApplicationInfo::kProductName, "Quovel");
    info.SetInfoString(ApplicationInfo::kVersion, "4.3");
    PublishApplicationInfo(&info);
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("redist"));
    // The path is cached, so it is forgotten before and after each test and, in the language test,
    // before each case.
    ForgetHelpFilePathForTests();
    SetHelpViewer(&viewer);
  }
  void TearDown() override {
    SetHelpViewer(nullptr);
    ForgetHelpFilePathForTests();
    SetProgramDir(nullptr);
    PublishApplicationInfo(nullptr);
    PipeTest::TearDown();
  }
  // For example, "DEU" gives <program>/redist/<product>4.3DEU.html.
  std::string File(const char* language) { return program.Path("redist/Quovel4.3") + language + ".html"; }

  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls) texts.emplace_back(packet.text);
    return texts;
  }

  ApplicationInfo info;
  TempDir program;
  FakeViewer viewer;
  ScopedEnv lcAll{"LC_ALL", std::nullopt};
  ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
};

TEST_F(HelpFileTest, LanguageOfTheUserPicksItsFileElseLoc) {
  for (const char* language : {"DEU", "ENU", "LOC"}) WriteBytes(File(language), "<html/>");
  const struct {
    const char* lang;
    const char* file;
  } cases[] = {{"de_DE.UTF-8", "DEU"}, {"en_US", "ENU"}, {"fr_FR", "LOC"}};
  for (const auto& c : cases) {
    ScopedEnv lang{"LANG", c.lang};
    ForgetHelpFilePathForTests();
    EXPECT_EQ(std::string(GetHelpFilePath()), File(c.file)) << c.lang;
  }
}

TEST_F(HelpFileTest, OnlyLocPresentIsShownWhereItLies) {
  ScopedEnv lang{"LANG", "de_DE"};
  WriteBytes(File("LOC"), "<html/>");
  ShowHtmlHelp(30194, 1);
  EXPECT_EQ(viewer.shown, (std::vector<FakeViewer::Call>{{File("LOC"), 30194, 1}}));
  EXPECT_TRUE(Errors().empty());
  // Nothing was copied anywhere in the program's tree.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(program.Path()),
                          std::filesystem::recursive_directory_iterator()),
            2);
}

TEST_F(HelpFileTest, MissingFileIsReportedWithItsPath) {
  ScopedEnv lang{"LANG", "de_DE"};
  ShowHtmlHelp(30194, 1);
  EXPECT_TRUE(viewer.shown.empty());
  // With no file, the viewer is never called and the error names the LOC path it looked for.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Die Hilfedatei\n" + File("LOC") + "\nwurde nicht gefunden."});
}

TEST_F(HelpFileTest, FailingViewerIsReportedOnlyForATopic) {
  WriteBytes(File("LOC"), "<html/>");
  // Answer 0 makes the viewer fail.
  viewer.answer = 0;
  // Topic 0 reports nothing.
  ShowHtmlHelp(0, 1);
  EXPECT_TRUE(Errors().empty());
  // Topic 5 with command 1 gives the topic error and command 3 gives the command error; command 2
  // reports nothing.
  ShowHtmlHelp(5, 1);
  ShowHtmlHelp(5, 3);
  ShowHtmlHelp(5, 2);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Hilfethema 5 aus\n" + File("LOC") + "\nkann nicht angezeigt werden.",
                                                "Hilfebefehl 3 kann nicht ausgef\xFChrt werden."}));
}

TEST_F(HelpFileTest, DesktopViewerStartsOnlyTheOpenerWithTheFile) {
  WriteBytes(File("LOC"), "<html/>");
  const std::string opener = program.Path("opener.sh");
  WriteBytes(opener, "#!/bin/sh\necho \"$@\" >> " + program.Path("opened.txt") + "\n");
  // Made executable so it can be started as the opener.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ScopedEnv desktop{"QV_DESKTOP_OPENER", opener};
  SetHelpViewer(nullptr);
  // Without a viewer the opener is started with the file path as its only argument, which the
  // script appends to opened.txt.
  ShowHtmlHelp(30194, 1);
  EXPECT_EQ(ReadBytes(program.Path("opened.txt")), File("LOC") + "\n");
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace qv::test
