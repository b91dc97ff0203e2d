/*
 * Checks the application base's start and end. InitInstance reads the G ini file written in SetUp
 * to set environment variables and preset answers, switches process-wide modes, and fails when the
 * product module throws. PreTranslateMessage rewrites keypad Enter and runs queued UI requests.
 * ExitInstance runs its clean-up steps in a fixed order, and window placement round-trips through
 * the profile. LoggedApp records each exit step by name before calling the base and can throw at
 * start. The fixture makes its handler current, unsets PATHEXT, and points the config and temp
 * folders at a temporary directory.
 */
#include "shell/QvAppBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/BaseStrings.h"
#include "base/Betrag.h"
#include "base/MsgPipe.h"
#include "base/ZANException.h"
#include "data/RecordFile.h"
#include "forms/FormsRegistration.h"
#include "forms/UIRoot.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/WindowPosition.h"
#include "shell/MsgPipeToBox.h"
#include "shell/TempFolder.h"
#include "shell/UiRequests.h"
#include "shell/UiStyle.h"

namespace qv::test {
namespace {

// The shown start error must name this class.
class StartFailure : public CZANException {};

// The application base with its exit steps logged and, when asked, a failing start.
class LoggedApp : public CQvAppBase {
 public:
  LoggedApp() : CQvAppBase("tarvo4") {}

  std::vector<std::string> steps;
  bool throwAtStart = false;

 protected:
  BOOL StartProductModule() override {
    if (throwAtStart) throw StartFailure();
    return CQvAppBase::StartProductModule();
  }
  void CleanupTemporaryFiles() override {
    steps.push_back("temporary files");
    CQvAppBase::CleanupTemporaryFiles();
  }
  void ReleaseUser() override {
    // Logs whether a user was still held when the release step ran.
    steps.push_back(GetUser() != nullptr ? "user" : "no user");
    CQvAppBase::ReleaseUser();
  }
  void FreeForms() override {
    steps.push_back("forms");
    CQvAppBase::FreeForms();
  }
  void RemoveBoxSink() override {
    steps.push_back("box sink");
    CQvAppBase::RemoveBoxSink();
  }
};

class QvAppBaseTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
  }

  void SetUp() override {
    WindowTest::SetUp();
    CTMsgPipeHandler::SetCurrent(&handler);
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    // LEER has an empty value, and 4711=Auto presets an answer for message 4711.
    WriteBytes(folder.Path("ZANSys.ini"), "[Environment]\r\nPATHEXT=.EXE\r\nLEER=\r\n[MPH]\r\n4711=Auto\r\n");
    app.SetModulePath(CString(folder.Path("tarvo4")));
    app.SetIniFile('G', folder.Path("ZANSys.ini").c_str());
  }
  void TearDown() override {
    CTMsgPipeHandler::SetCurrent(nullptr);
    SetResponder(nullptr);
    ClearBlockingCallLog();
    WindowTest::TearDown();
  }

  TempDir folder;
  ScopedEnv pathext{"PATHEXT", std::nullopt};
  ScopedEnv config{"XDG_CONFIG_HOME", folder.Path()};
  ScopedEnv tmpdir{"TMPDIR", folder.Path()};
  CMsgPipeHandler handler;
  LoggedApp app;
};

TEST(UiStyleTest, NameChoosesTheFirstMatchingStyle) {
  const struct {
    const char* name;
    std::optional<int> style;
  } cases[] = {{"vista_aeroglass", 5}, {"VISTA", 4}, {"", 4}, {"XP", std::nullopt},
               {"Windows_Vista", 1},   {"Office2003", 3}, {"dotnet", 2}};
  for (const auto& c : cases) EXPECT_EQ(UiStyleFromName(c.name), c.style) << c.name;
}

TEST_F(QvAppBaseTest, StartPutsTheEnvironmentPresetAnswersAndProcessSwitchesInPlace) {
  // The switches are set opposite to what the start must leave, so the asserts show that
  // InitInstance changed them.
  SetRecordLocking(false);
  SetRecordCheckMode(true);
  g_currentCurrency[0] = g_currentCurrency[1] = CBetrag::kDM;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(RecordLockingOn());
  EXPECT_FALSE(RecordCheckModeOn());
  EXPECT_EQ(g_currentCurrency[0], CBetrag::kEuro);
  EXPECT_EQ(g_currentCurrency[1], CBetrag::kEuro);
  EXPECT_STREQ(std::getenv("PATHEXT"), ".EXE");
  // An empty value in the ini removes the variable rather than setting it to empty.
  EXPECT_EQ(std::getenv("LEER"), nullptr);
  CDecisionTab::entry_t entry;
  EXPECT_TRUE(handler.GetDecisionTab().Lookup(4711, entry));
  // 4711=Auto becomes an entry of default type in the handler's decision table.
  EXPECT_EQ(entry.type, CDecisionTab::TYPE_DEFAULT);
  EXPECT_EQ(app.GetUiStyle(), 4);
  EXPECT_EQ(std::string(app.GetAppInfo().GetInfoString(ApplicationInfo::kTitle)), "tarvo4\xAE");
  EXPECT_EQ(app.GetAppInfo().FormatVersionText(), "4.3 (6324)");
  app.ExitInstance();
}

TEST_F(QvAppBaseTest, ExceptionDuringStartIsShownWithItsClassAndFailsTheStart) {
  app.throwAtStart = true;
  EXPECT_FALSE(app.InitInstance());
  // The error is shown through a blocking call, and the log's last entry holds its text with the
  // exception's class name.
  ASSERT_FALSE(BlockingCallLog().empty());
  EXPECT_EQ(BlockingCallLog().back().call.text,
            "Programm wird wegen einer Programmausnahme (StartFailure) beendet");
  app.ExitInstance();
}

TEST_F(QvAppBaseTest, KeypadEnterReachesTheFormAsTabAndUnknownRequestsAreIgnored) {
  ASSERT_TRUE(app.InitInstance());
  // Bit 24 of lParam, the extended-key flag, marks the Enter key of the keypad.
  MSG enter{nullptr, WM_KEYDOWN, VK_RETURN, 0x01000001, 0, {}};
  // The message is rewritten in place to Tab and not consumed, so it goes on to the form.
  EXPECT_FALSE(app.PreTranslateMessage(&enter));
  EXPECT_EQ(enter.wParam, static_cast<WPARAM>(VK_TAB));

  int runs = 0;
  const LPARAM key = AddUiRequest([&runs] { ++runs; });
  const UINT zanCommand = RegisterWindowMessage("zanCommand");
  MSG unknown{nullptr, zanCommand, kZanCommandRequest, key + 1000, 0, {}};
  // Any message carrying the request code is consumed, but an unknown key runs nothing.
  EXPECT_TRUE(app.PreTranslateMessage(&unknown));
  EXPECT_EQ(runs, 0);
  MSG known{nullptr, zanCommand, kZanCommandRequest, key, 0, {}};
  EXPECT_TRUE(app.PreTranslateMessage(&known));
  // A request runs once: the second message with the same key is consumed without running it
  // again.
  EXPECT_TRUE(app.PreTranslateMessage(&known));
  EXPECT_EQ(runs, 1);
  app.ExitInstance();
}

TEST_F(QvAppBaseTest, ExitCleansTemporaryFilesReleasesTheUserFreesFormsThenRemovesTheSink) {
  ASSERT_TRUE(app.InitInstance());
  InitTempFolder(nullptr);
  const std::string temp(GetTempDir());
  // RemovePipe returns 1 only because the start registered the box sink; re-adding it lets
  // ExitInstance remove it.
  EXPECT_EQ(handler.RemovePipe(&GetMsgPipeToBox()), 1);
  handler.AddPipe(&GetMsgPipeToBox(), CMsgPipeToBox::kKindMask, CMsgPipeToBox::kOrderKey, CMsgPipeToBox::kChannel);
  app.ExitInstance();
  EXPECT_EQ(app.steps, (std::vector<std::string>{"temporary files", "user", "forms", "box sink"}));
  // Cleaning temporary files deletes the folder that InitTempFolder set up.
  EXPECT_FALSE(std::filesystem::exists(temp));
  // After exit the sink is no longer registered, so removing it finds nothing.
  EXPECT_EQ(handler.RemovePipe(&GetMsgPipeToBox()), 0);
}

TEST_F(QvAppBaseTest, PlacementRoundTripsAndAStoredHiddenOrMinimisedStateShowsNormally) {
  CWnd frame;
  ASSERT_TRUE(frame.Attach(MakeTopLevel("frame", WS_OVERLAPPEDWINDOW)));
  // Stored states are hidden 0, minimised 2, 6 and 7, maximised 3 and normal 1. Only 3 is restored
  // as stored; every other state comes back as 1, SW_SHOWNORMAL.
  for (const int stored : {0, 2, 6, 7, 3, 1}) {
    app.WriteProfileInt("Fenster", "Status", stored);
    app.WriteProfileInt("Fenster", "Links", 10);
    app.WriteProfileInt("Fenster", "Rechts", 310);
    ASSERT_TRUE(app.RestorePlacement(&frame, "Fenster"));
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(frame.m_hWnd, &placement));
    EXPECT_EQ(placement.showCmd, stored == 3 ? 3u : 1u) << stored;
    EXPECT_EQ(placement.rcNormalPosition.right, 310);
  }
  // Saving under another section writes the restored position, so Links reads back the 10 stored
  // above.
  app.SavePlacement(&frame, "Kopie");
  EXPECT_EQ(app.GetProfileInt("Kopie", "Links", -1), 10u);
  EXPECT_EQ(app.GetProfileInt("Kopie", "Unten", -1), 480u);
  frame.DestroyWindow();
}

}  // namespace
}  // namespace qv::test
