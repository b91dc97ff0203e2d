/*
 * Tests the debug log. DebugLog appends a line to QVDebug.txt in the data folder when the DEBUG
 * setting, read at the first call, says yes. Each line carries computer, user and time fields and
 * ends in CR LF, and its text is cut to 399 characters. The fixture serves installation settings
 * from a map and drives a manual clock, so the waits between write attempts are measured rather
 * than slept. Fatal boxes and process ends are caught, and TearDown undoes every hook in reverse
 * order. The tests check that an unwritable log drops the line without a message or an end, and
 * that a retry inside the exit step leaves a queued quit in place.
 */
#include "data/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/ComputerUserName.h"
#include "base/Fatal.h"
#include "base/InstallationSetting.h"
#include "base/PathList.h"
#include "base/Terminate.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/system/Clock.h"
#include "platform/win32/Message.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/tests/TestSupport.h"

using namespace qv::literals;

namespace qv {
namespace {

// Thrown by the process-end hook; a fatal end therefore surfaces as the exception EXPECT_NO_THROW
// rejects.
struct EndedProcess {};

// A data path in a folder of the test's own, settings the test chooses, a manual clock
// for the waits between attempts, and fatal ends caught.
class DebugLogTest : public test::PipeTest {
 protected:
  // DATENPFAD defaults to the test's folder. A name missing from the map reads as nullopt, which
  // is different from an empty value. Resetting the data path and the debug switch makes the first
  // DebugLog read both settings afresh.
  void SetUp() override {
    PipeTest::SetUp();
    settings["DATENPFAD"] = data.Path();
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      const auto found = settings.find(std::string(std::string_view(name)));
      if (found == settings.end()) return std::nullopt;
      return CString(found->second);
    });
    SetDataPath("");
    ForgetDebugSwitchForTests();
    SetClock(&clock);
    SetFatalBoxHook([this](const FatalBox& shown) { fatalBox = shown; });
    SetProcessEndHook([](int) { throw EndedProcess{}; });
  }
  void TearDown() override {
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    SetFatalBoxHook(nullptr);
    SetClock(nullptr);
    ForgetDebugSwitchForTests();
    SetDataPath("");
    SetInstallationSettingReader(nullptr);
    PipeTest::TearDown();
  }

  std::string LogPath() const { return data.Path("QVDebug.txt"); }
  std::string Log() const { return test::ReadBytes(LogPath()); }

  // The texts of the log's lines, each checked for its computer, user and time fields
  // and its CR LF.
  std::vector<std::string> LoggedTexts() const {
    // A 24-character ctime-style stamp with the day of month padded by a space. The seconds field
    // allows up to 69.
    static const std::regex kAscTime(
        "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
    // The computer name set through QV_COMPUTERNAME appears upper-cased.
    const std::string head = "C:MESS7 U:" + std::string(GetUserNameText()) + " Z:";
    std::vector<std::string> texts;
    std::string log = Log();
    // Each pass takes the text before the next CR LF and then erases it together with the CR LF.
    // Any text left after the last one fails the check below.
    for (size_t end; (end = log.find("\r\n")) != std::string::npos; log.erase(0, end + 2)) {
      const std::string line = log.substr(0, end);
      EXPECT_EQ(line.substr(0, head.size()), head);
      const std::string time = line.substr(head.size(), 24);
      EXPECT_TRUE(std::regex_match(time, kAscTime)) << time;
      EXPECT_EQ(line.substr(head.size() + 24, 4), " T: ");
      // The text starts 28 characters after the head: 24 for the time and 4 for " T: ".
      texts.push_back(line.substr(head.size() + 28));
    }
    EXPECT_EQ(log, "") << "after the last CR LF";
    return texts;
  }

  test::ScopedEnv computer{"QV_COMPUTERNAME", "mess7"};
  test::TempDir data;
  std::map<std::string, std::string> settings;
  ManualClock clock;
  std::optional<FatalBox> fatalBox;
};

// Unset, "N" and "0" turn the log off; an empty value, "J", "1" and "y" turn it on. After the
// first call the setting is no longer consulted, whether it is later set or removed.
TEST_F(DebugLogTest, TheSwitchIsAYesSettingReadOnce) {
  const struct {
    std::optional<std::string> value;
    bool writes;
  } cases[] = {{std::nullopt, false}, {"N", false}, {"0", false}, {"", true}, {"J", true}, {"1", true}, {"y", true}};
  for (const auto& c : cases) {
    const std::string shown = c.value ? "\"" + *c.value + "\"" : "unset";
    std::filesystem::remove(LogPath());
    ForgetDebugSwitchForTests();
    settings.erase("DEBUG");
    if (c.value) settings["DEBUG"] = *c.value;
    DebugLog("Start");
    EXPECT_EQ(std::filesystem::exists(LogPath()), c.writes) << shown;
  }

  // Changing the setting during the run changes nothing, either way.
  std::filesystem::remove(LogPath());
  ForgetDebugSwitchForTests();
  settings["DEBUG"] = "J";
  DebugLog("eins");
  settings.erase("DEBUG");
  DebugLog("zwei");
  EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"eins", "zwei"}));

  std::filesystem::remove(LogPath());
  ForgetDebugSwitchForTests();
  DebugLog("drei");
  settings["DEBUG"] = "J";
  DebugLog("vier");
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

// The second call keeps the first line intact. The _cp literal's umlaut reaches the file as the
// 1252 byte FC, and no message is shown.
TEST_F(DebugLogTest, EachCallAppendsOneLineInCodePage1252) {
  settings["DEBUG"] = "J";

  DebugLog("Dokument %ld an %s", 4711, "Müller"_cp);
  const std::string first = Log();
  DebugLog("RemoveDirectory(%s) = %d", "/tmp/qv", 1);

  EXPECT_TRUE(Log().starts_with(first));
  EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"Dokument 4711 an M\xFCller", "RemoveDirectory(/tmp/qv) = 1"}));
  EXPECT_TRUE(callOrder.empty());
}

// The formatted text is cut before its closing part, so only 399 characters of "RemoveDirectory("
// and the path remain. AppendDebugLogLine is cut the same way.
TEST_F(DebugLogTest, ALongTextIsCutTo399Characters) {
  settings["DEBUG"] = "J";
  const std::string path = "/" + std::string(1000, 'p');

  DebugLog("RemoveDirectory(%s) = %d", path, 0);
  AppendDebugLogLine(std::string(1000, 'a'));

  const std::vector<std::string> texts = LoggedTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], ("RemoveDirectory(" + path).substr(0, 399));
  EXPECT_EQ(texts[1], std::string(399, 'a'));
}

// A folder with the log's name, or a missing data folder, costs three attempts and two 1 s waits,
// 2000 ms on the manual clock. An unset or empty DATENPFAD, or a drive without a mapping, is given
// up at once with no wait. In no case is the missing folder created.
TEST_F(DebugLogTest, ALineThatCannotBeWrittenIsDroppedAndTheProgramGoesOn) {
  settings["DEBUG"] = "J";
  std::filesystem::create_directory(data.Path("folder"));
  std::filesystem::create_directory(data.Path("folder/QVDebug.txt"));  // a folder cannot be opened for writing
  const struct {
    const char* what;
    std::optional<std::string> dataPath;
    uint64_t waitedMs;  // two waits of 1 s between the three attempts
  } cases[] = {
      {"log is a folder", data.Path("folder"), 2000},
      {"data folder missing", data.Path("fehlt"), 2000},
      {"DATENPFAD unset", std::nullopt, 0},
      {"DATENPFAD empty", "", 0},
      {"drive without mapping", "Q:\\Quovel\\Daten", 0},
  };
  test::ScopedEnv noDrive("QV_DRIVE_Q", std::nullopt);
  for (const auto& c : cases) {
    SetDataPath("");
    settings.erase("DATENPFAD");
    if (c.dataPath) settings["DATENPFAD"] = *c.dataPath;
    const uint64_t start = clock.NowMs();

    // A fatal end would throw EndedProcess from the hook and fail this check.
    EXPECT_NO_THROW(DebugLog("RemoveDirectory(%s) = %d", "/tmp/qv", 0)) << c.what << ": the program ended";

    EXPECT_EQ(clock.NowMs() - start, c.waitedMs) << c.what;
    EXPECT_TRUE(callOrder.empty()) << c.what << ": a message was shown";
    EXPECT_FALSE(fatalBox) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  EXPECT_FALSE(std::filesystem::exists(data.Path("fehlt")));
}

// The log's only caller is the exit step: a quit request its retry meets stays queued for
// the program, which ends once with its own exit code.
TEST_F(DebugLogTest, RetryInsideTheExitStepWithAQuitQueuedRunsItOnceAndKeepsTheNormalExitCode) {
  // The threadsafe style reruns the test in a fresh process, so the child also runs the fixture's
  // SetUp.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        settings["DEBUG"] = "J";
        settings["DATENPFAD"] = data.Path("fehlt");
        static int exitSteps = 0;
        SetExitStepHook([] {
          // Static so the captureless hook can count its calls; the expected output requires
          // exactly one.
          ++exitSteps;
          DebugLog("ExitInstance");
        });
        PostQuitMessage(0);
        RunExitStep();
        MSG msg;
        const bool quitKept = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT;
        std::fprintf(stderr, "exit steps %d, waited %d ms, quit kept %d\n", exitSteps,
                     static_cast<int>(clock.NowMs() - 1000), quitKept);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "exit steps 1, waited 2000 ms, quit kept 1");
}

}  // namespace
}  // namespace qv
