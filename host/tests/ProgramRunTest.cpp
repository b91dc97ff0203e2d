// End to end: `quovel run` with the program tarvo4 offscreen, driven through its
// automation endpoint, in a demo office.

#include <sys/prctl.h>

#include <filesystem>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "host/tests/HostFixture.h"
#include "host/tests/SpawnedProcess.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv {
namespace {

using test::QueryText;
using test::SpawnedProcess;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kTitle = "Bremen, Dezember 2018";
constexpr int kWaitMs = 20000;

// A program the host started, as its log tells.
struct Program {
  std::string pid;
  std::string folder;
  std::string window;  // its main window, from its 1585
};

class ProgramRunTest : public ::testing::Test {
 protected:
  static constexpr unsigned kWatchdogSeconds = 120;

  void SetUp() override {
    alarm(kWatchdogSeconds);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    fs::create_directory(dir_.Path("tmp"));
    fs::create_directory(dir_.Path("install"));
    SpawnedProcess setup({QV_QUOVEL_PROGRAM, "setup", "--data", data_, "--demo"});
    ASSERT_EQ(setup.Wait(), 0);
    db_ = test::OpenSession(data_ + "/office.db");
    ASSERT_TRUE(db_);
  }

  void TearDown() override {
    for (const std::string& pid : started_) kill(std::stoi(pid), SIGKILL);
    host_.reset();
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    alarm(0);
  }

  SpawnedProcess& StartHost(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {QV_QUOVEL_PROGRAM, "run", "--data", data_, "--order", "1001", "--program", "tarvo4"};
    args.insert(args.end(), extra.begin(), extra.end());
    host_ = std::make_unique<SpawnedProcess>(args);
    return *host_;
  }

  // The program the host started, once it has posted 1585 (or, with announced false,
  // once it has started).
  Program Started(bool announced = true) {
    const std::regex started(R"(program pid=(\d+) started: \S+ in (\S+))");
    std::smatch match;
    const std::string line = host_->WaitFor(SpawnedProcess::Out, "started: ", kWaitMs);
    if (!std::regex_search(line, match, started)) {
      ADD_FAILURE() << "the program did not start";
      return {};
    }
    Program program{match[1], match[2], {}};
    started_.push_back(program.pid);
    if (!announced) return program;
    const std::string posted = host_->WaitFor(SpawnedProcess::Out, "pid=" + program.pid + " post 1585 ", kWaitMs);
    program.window = After(posted, " w=");
    program.window = program.window.substr(0, program.window.find(' '));
    EXPECT_NE(program.window, "");
    return program;
  }

  static std::string After(const std::string& line, std::string_view marker) {
    const size_t at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
  }

  // One automation request; its output, or the failure with qvauto's error.
  ::testing::AssertionResult Auto(const Program& program, std::vector<std::string> request,
                                  std::string* output = nullptr) {
    std::vector<std::string> args = {QV_QVAUTO, "--pid", program.pid, "--timeout", std::to_string(kWaitMs)};
    args.insert(args.end(), request.begin(), request.end());
    SpawnedProcess qvauto(args);
    const int exitCode = qvauto.Wait(kWaitMs + 5000);
    std::string text;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Out)) text += line + "\n";
    if (output) *output = text;
    if (exitCode == 0) return ::testing::AssertionSuccess();
    std::string error;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Err)) error += line;
    return ::testing::AssertionFailure() << "qvauto " << request[0] << ": " << error;
  }

  // The first line of the active window's tree.
  std::string ActiveWindow(const Program& program) {
    std::string tree;
    if (!Auto(program, {"tree", "active"}, &tree)) return {};
    return tree.substr(0, tree.find('\n'));
  }

  // Waits for the main window and the automation endpoint.
  void WaitForMainWindow(const Program& program) {
    const std::string endpoint = dir_.Path("run/auto-" + program.pid);
    for (int tries = 0; !fs::exists(endpoint) && tries < kWaitMs / 20; ++tries) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(Auto(program, {"wait", program.window, std::to_string(kWaitMs - 1000)}));
    EXPECT_NE(ActiveWindow(program).find("\"" + std::string(kTitle) + "\""), std::string::npos);
  }

  // The host's log lines of one event ("message", "answer", ...), without their time.
  std::vector<std::string> HostEvents(const std::string& event) {
    std::vector<std::string> events;
    for (const std::string& line : host_->Lines(SpawnedProcess::Out))
      if (line.size() > 20 && line.compare(20, event.size() + 1, event + " ") == 0) events.push_back(line.substr(21 + event.size()));
    return events;
  }

  test::TempDir dir_;
  const std::string data_ = dir_.Path("data");
  test::ScopedEnv runtime_{"QV_RUNTIME_DIR", dir_.Path("run")};
  test::ScopedEnv computer_{"QV_COMPUTERNAME", "PC01"};
  test::ScopedEnv temp_{"TMPDIR", dir_.Path("tmp")};
  test::ScopedEnv platform_{"QT_QPA_PLATFORM", "offscreen"};
  test::ScopedEnv automation_{"QV_AUTOMATION", "1"};
  // The installation file made from the demo's goes here.
  test::ScopedEnv install_{"_INSTALL_DIR", dir_.Path("install")};
  std::unique_ptr<SqliteSession> db_;
  std::unique_ptr<SpawnedProcess> host_;
  std::vector<std::string> started_;
};

// The first message is 1585 with the main window; 1586 comes before the end, also when
// start-up ends through the fatal path.
TEST_F(ProgramRunTest, StartAndCloseAreAnnouncedAlsoOnTheFatalPath) {
  SpawnedProcess& host = StartHost();
  const Program program = Started();
  WaitForMainWindow(program);
  ASSERT_FALSE(HostEvents("message").empty());
  EXPECT_EQ(HostEvents("message").front(), "pid=" + program.pid + " post 1585 w=" + program.window + " l=0 front=0");
  EXPECT_TRUE(ActiveWindow(program).starts_with(program.window + " ")) << ActiveWindow(program);

  ASSERT_TRUE(Auto(program, {"close", "active"}));
  const std::string ended = host.WaitFor(SpawnedProcess::Out, "pid=" + program.pid + " ended: ", kWaitMs);
  EXPECT_EQ(After(ended, " ended: "), "exit=0 1586=yes");
  EXPECT_EQ(HostEvents("message").back(), "pid=" + program.pid + " post 1586 w=0 l=0 front=0");
  host.CloseInput();
  EXPECT_EQ(host.Wait(), 0);

  // Without its fee tables start-up stops with a fatal error.
  ASSERT_TRUE(db_->Execute("UPDATE QVInstallation SET Wert = ? WHERE iniVar = 'RECHPATH'", {dir_.Path("none")}));
  SpawnedProcess& again = StartHost();
  const Program fatal = Started(false);
  const std::string endpoint = dir_.Path("run/auto-" + fatal.pid);
  for (int tries = 0; !fs::exists(endpoint) && tries < kWaitMs / 20; ++tries) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(Auto(fatal, {"wait", "any,text=Fataler Fehler", std::to_string(kWaitMs - 1000)}));
  std::string box;
  ASSERT_TRUE(Auto(fatal, {"tree", "active"}, &box));
  EXPECT_NE(box.find("\"Fehler 2 beim \xC3\x96" "ffnen von " + dir_.Path("none") + "/QVHB1218.TSF"), std::string::npos)
      << box;
  // The program ends at the click, before it could answer.
  Auto(fatal, {"answer", "OK"});
  const std::string fatalEnd = again.WaitFor(SpawnedProcess::Out, "pid=" + fatal.pid + " ended: ", kWaitMs);
  EXPECT_EQ(After(fatalEnd, " ended: "), "exit=99 1586=yes");
  again.CloseInput();
  EXPECT_EQ(again.Wait(), 0);
}


// Both ways: the host's posts and sends reach the program and its sends are answered 0;
// the program's 40120 sends 1616 with the order's id, then 1633 with its main window, both
// to the front; 1602 puts the focus into field 1.
TEST_F(ProgramRunTest, MessagesTravelBothWays) {
  SpawnedProcess& host = StartHost();
  const Program program = Started();
  WaitForMainWindow(program);
  for (const char* command : {"post 1589", "post 1602", "send 1589", "send 1602"}) host.Write(command);
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "answer from=" + program.window + " 1602", kWaitMs), "");
  const std::string to = "to=" + program.window;
  EXPECT_EQ(HostEvents("message"),
            (std::vector<std::string>{"pid=" + program.pid + " post 1585 w=" + program.window + " l=0 front=0",
                                      to + " post 1589 w=0 l=0 queued", to + " post 1602 w=0 l=0 queued",
                                      to + " send 1589 w=0 l=0", to + " send 1602 w=0 l=0"}));
  EXPECT_EQ(HostEvents("answer"), (std::vector<std::string>{"from=" + program.window + " 1589 0",
                                                            "from=" + program.window + " 1602 0"}));

  ASSERT_TRUE(Auto(program, {"menu", "active", "40120"}));
  const std::string pid = "pid=" + program.pid;
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, pid + " 1633 0", kWaitMs), "");
  const std::vector<std::string> messages = HostEvents("message");
  EXPECT_EQ(std::vector<std::string>(messages.end() - 2, messages.end()),
            (std::vector<std::string>{pid + " send 1616 w=33140 l=1 front=1",
                                      pid + " send 1633 w=33140 l=" + program.window + " front=1"}));
  const std::vector<std::string> answers = HostEvents("answer");
  EXPECT_EQ(std::vector<std::string>(answers.end() - 2, answers.end()),
            (std::vector<std::string>{pid + " 1616 0", pid + " 1633 0"}));
}

}  // namespace
}  // namespace qv
