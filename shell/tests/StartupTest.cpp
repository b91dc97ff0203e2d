// The program's start and end as the stand-in host sees them: the start-up test program
// runs the shell with a recording frame, started by `quovel run`.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/tests/SpawnedProcess.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Runs the host program against prepared offices and checks what it and the start-up program write
// to their output streams.
class StartupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite folder is built once and shared by all tests. The fixture's environment members
    // read its paths, so it must exist before any fixture is constructed.
    suite = new TempDir;
    fs::create_directories(suite->Path("tmp"));
    SpawnedProcess setup({QV_QUOVEL_PROGRAM, "setup", "--data", suite->Path("demo"), "--demo"});
    ASSERT_EQ(setup.Wait(), 0);
    // An office whose orders have no firm column: the firm is then the order kind's.
    std::string schema = ReadBytes(QV_OFFICE_SCHEMA);
    // Searches only from the order table's definition onward, so the first firm column after it is
    // the one removed.
    const size_t firm = schema.find("\"#Firma\" INTEGER,", schema.find("CREATE TABLE QVAuftrag ("));
    schema.erase(firm, std::string("\"#Firma\" INTEGER,").size());
    WriteBytes(suite->Path("old.sql"), schema);
    // The old office is built from the reduced schema, so its orders have no firm column.
    SpawnedProcess old({QV_QUOVEL_PROGRAM, "setup", "--data", suite->Path("old"), "--schema", suite->Path("old.sql")});
    ASSERT_EQ(old.Wait(), 0);
    MakeProgramFolder(suite->Path("program"), true);
    MakeProgramFolder(suite->Path("noforms"), false);
  }
  static void TearDownTestSuite() { delete suite; }

  static void MakeProgramFolder(const std::string& folder, bool withForms) {
    fs::create_directories(folder + "/install");
    fs::create_directories(folder + "/redist");
    WriteBytes(folder + "/redist/Quovel4.3LOC.html", "<html></html>");
    if (withForms) fs::copy_file(QV_SHELL_FORMS, folder + "/tarvo4.zae");
    WriteBytes(folder + "/install/QVHB1218.INI", "[GLOBAL]\r\nSS=160\r\n[MG_GLOBAL]\r\nDIPL/I=Meister;;60.00;0\r\n");
    // The demo office names the demo's template folder; an office without the setting the default one.
    for (const char* templates : {"/rechnung", "/demo/rechnung"}) {
      fs::create_directories(folder + templates);
      fs::copy_file(std::string(QV_ENGINE_TEST_DATA) + "/tables.tsf", folder + templates + "/QVHB1218.TSF");
      WriteBytes(folder + templates + "/QVHB1218.RTX", "POSITION EINS\r\nEND\r\n");
    }
  }

  void SetUp() override {
    // Sends SIGALRM after 60 seconds, ending a test whose processes hang; TearDown cancels it.
    alarm(60);
    // Orphaned descendants of the host are re-parented to this process instead of init, so they
    // can still be reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  void TearDown() override { alarm(0); }

  // Runs the host with the start-up program until both have ended.
  SpawnedProcess& RunHost(const std::string& office, std::vector<std::string> extra = {}) {
    // Office, order 1001, user meier and the start-up program are the same for every run; extra
    // arguments come last.
    std::vector<std::string> args = {QV_QUOVEL_PROGRAM, "run",    "--data",    suite->Path(office), "--order",
                                     "1001",            "--user", "meier",     "--program",         QV_SHELL_STARTUP};
    args.insert(args.end(), extra.begin(), extra.end());
    host = std::make_unique<SpawnedProcess>(args);
    // Closing stdin gives the host end of input at once, so it cannot wait on it.
    host->CloseInput();
    // Waits up to 30000 ms; every test expects the host itself to end with 0, whatever the
    // program's exit.
    EXPECT_EQ(host->Wait(30000), 0);
    return *host;
  }

  // The lines of the stream that start with the prefix (from its start), in order.
  std::vector<std::string> Lines(SpawnedProcess::Stream stream, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : host->Lines(stream)) {
      // Keeps each line from the prefix onward and drops what comes before it, such as pid and
      // time.
      const size_t at = line.find(prefix);
      if (at != std::string::npos) found.push_back(line.substr(at));
    }
    return found;
  }
  // The message lines of the host's log ("post 1585 w=... front=0"), without pid and time.
  std::vector<std::string> Messages() {
    std::vector<std::string> found;
    // Drops the leading space of the prefix, so each message starts with post.
    for (const std::string& line : Lines(SpawnedProcess::Out, " post ")) found.push_back(line.substr(1));
    return found;
  }
  std::string Ended() {
    const std::vector<std::string> ended = Lines(SpawnedProcess::Out, "ended: ");
    // Only the last end line counts, or an empty string when none appeared.
    return ended.empty() ? std::string() : ended.back();
  }

  static TempDir* suite;
  // Every test sees the same runtime, temp, config and program folders and computer name;
  // QV_TEST_INIT stays unset unless a test sets it.
  ScopedEnv runtime{"QV_RUNTIME_DIR", suite->Path("run")};
  ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
  ScopedEnv temp{"TMPDIR", suite->Path("tmp")};
  ScopedEnv config{"XDG_CONFIG_HOME", suite->Path("config")};
  ScopedEnv programDir{"QV_TEST_PROGRAM_DIR", suite->Path("program")};
  ScopedEnv init{"QV_TEST_INIT", std::nullopt};
  std::unique_ptr<SpawnedProcess> host;
};

TempDir* StartupTest::suite = nullptr;

TEST_F(StartupTest, StartTitlesTheFrameByEditionKindAndDateAnnouncesItLastAndCloseAnnouncesTheEnd) {
  RunHost("demo");
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(host->Lines(SpawnedProcess::Err));
  const std::vector<std::string> window = Lines(SpawnedProcess::Err, "window ");
  ASSERT_EQ(window.size(), 1u);
  // The first post carries the handle the program printed after the 7 characters of "window "; the
  // second post carries no window.
  EXPECT_EQ(messages[0], "post 1585 w=" + window[0].substr(7) + " l=0 front=0");
  EXPECT_EQ(messages[1], "post 1586 w=0 l=0 front=0");
  EXPECT_EQ(Lines(SpawnedProcess::Err, "frame "),
            (std::vector<std::string>{"frame title Bremen, Dezember 2018", "frame field 1 1001", "frame changed 1",
                                      "frame focus 1"}));
  // The end line must report exit 0 and that 1586 was posted.
  EXPECT_NE(Ended().find("exit=0 1586=yes"), std::string::npos) << Ended();
}

TEST_F(StartupTest, FirmNarrowsTheOrderChooserByTheOrderTableOrElseTheOrderKind) {
  RunHost("demo", {"--firm", "2"});
  EXPECT_EQ(Lines(SpawnedProcess::Err, "frame condition "),
            std::vector<std::string>{"frame condition QVAuftrag.\"#Firma\" = ? [2]"});
  // The old office has no firm column on orders, so the condition moves to the order kind's table.
  RunHost("old", {"--firm", "2"});
  EXPECT_EQ(Lines(SpawnedProcess::Err, "frame condition "),
            std::vector<std::string>{"frame condition QVAuftragsart.\"#Firma\" = ? [2]"});
}

TEST_F(StartupTest, EditionWithoutParametersEndsFatallyWithItsHelpTopicAndTheHostHearsOfIt) {
  ScopedEnv missing{"QV_TEST_INIT", "missing"};
  RunHost("demo");
  EXPECT_FALSE(Lines(SpawnedProcess::Err, "Fataler Fehler: Kostenordnung nicht vorhanden").empty());
  // The box's Help opens the program's help at the topic of a missing fee ordinance.
  EXPECT_EQ(Lines(SpawnedProcess::Err, "help "),
            std::vector<std::string>{"help " + suite->Path("program") + "/redist/Quovel4.3LOC.html 30194"});
  EXPECT_EQ(Messages(), std::vector<std::string>{"post 1586 w=0 l=0 front=0"});
  // A fatal end exits with 99 and still posts 1586.
  EXPECT_NE(Ended().find("exit=99 1586=yes"), std::string::npos) << Ended();
}

TEST_F(StartupTest, FailingParametersStillChooseTheRateThenEndTheStart) {
  ScopedEnv fail{"QV_TEST_INIT", "fail"};
  RunHost("demo");
  // A failing start builds no frame, yet the rate 1900 was read from the parameters before it
  // ended.
  EXPECT_TRUE(Lines(SpawnedProcess::Err, "frame ").empty());
  // The office's current rate was read from its parameters.
  EXPECT_EQ(Lines(SpawnedProcess::Err, "vat "), std::vector<std::string>{"vat 1900"});
  EXPECT_EQ(Messages(), std::vector<std::string>{"post 1586 w=0 l=0 front=0"});
  EXPECT_NE(Ended().find("exit=1 1586=yes"), std::string::npos) << Ended();
}

TEST_F(StartupTest, MissingFormArchiveEndsAtTheSecondLoad) {
  ScopedEnv noForms{"QV_TEST_PROGRAM_DIR", suite->Path("noforms")};
  RunHost("demo");
  // The second load of the archive reports message 8 with the missing path.
  EXPECT_FALSE(Lines(SpawnedProcess::Err, "message 8: '" + suite->Path("noforms") + "/tarvo4.zae': ").empty())
      << ::testing::PrintToString(host->Lines(SpawnedProcess::Err));
  EXPECT_EQ(Messages(), std::vector<std::string>{"post 1586 w=0 l=0 front=0"});
  EXPECT_NE(Ended().find("exit=99 1586=yes"), std::string::npos) << Ended();
}

TEST_F(StartupTest, SingleArgumentShowsWhyAndEndsWithoutPosting) {
  // Run without the host and with a single argument, the program shows its box and exits with 99
  // without posting.
  SpawnedProcess program({QV_SHELL_STARTUP, "1;meier"});
  EXPECT_EQ(program.Wait(), 99);
  bool shown = false;
  for (const std::string& line : program.Lines(SpawnedProcess::Err))
    shown |= line.find("box tarvo4: Dieses Programm l\xE4uft nur in Verbindung mit Quovel") != std::string::npos;
  EXPECT_TRUE(shown) << ::testing::PrintToString(program.Lines(SpawnedProcess::Err));
}

}  // namespace
}  // namespace qv::test
