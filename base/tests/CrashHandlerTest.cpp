#include "base/CrashHandler.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "platform/runtime/tests/TestSupport.h"

namespace crash_handler_test {

namespace {

using qv::test::ReadBytes;

// Installing the handler changes the process's signal handling, so each test runs it in a
// child process and answers the child's wait status.
int RunInChild(const std::function<int()>& body) {
  // _exit skips the parent's atexit handlers and stdio flushing in the child.
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  // lstat reports a link itself rather than the file it points to.
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

class CrashReports : public ::testing::Test {
 protected:
  qv::test::TempDir dir_;
  // Reports go below XDG_STATE_HOME, here the folder state/quovel in the temporary folder.
  qv::test::ScopedEnv state_{"XDG_STATE_HOME", dir_.Path("state")};
  std::string folder_ = dir_.Path("state/quovel");
};

// Counts what would reach the user.
struct CountingSink : CMsgPipeBase {
  // Counts every packet sent to the box and status channels, so any message meant for the user is
  // seen.
  CountingSink() : CMsgPipeBase(MSGCHANNEL_BOX | MSGCHANNEL_STATUS) {}
  int32_t Put(CMSGPacket&) override { return ++count, 0; }
  int count = 0;
};

TEST_F(CrashReports, ThirdReportOfARunIsNumbered03InThePrivateFolder) {
  const int status = RunInChild([] {
    CountingSink sink;
    CMsgPipeHandler::GetGlobal().AddPipe(&sink, -1, 100);
    int boxes = 0;
    SetFatalBoxHook([&](const FatalBox&) { ++boxes; });

    char path[4096] = "";
    // Before installation WriteCrashDump fails and puts a "not installed" text into the buffer.
    if (WriteCrashDump(0, path, sizeof path)) return 10;  // not installed yet
    if (std::strstr(path, "not installed") == nullptr) return 11;
    InstallCrashHandler("tarvo4", "4.1.0 (Test)");
    // Each call writes the next numbered report, _01 to _03, and puts the path of the last into
    // the buffer.
    for (int i = 0; i < 3; ++i)
      if (!WriteCrashDump(0, path, sizeof path)) return 12;
    const std::string expected = std::string(getenv("XDG_STATE_HOME")) + "/quovel/tarvo4_03.dmp";
    if (path != expected) return 13;

    char cut[8];
    // An 8-byte buffer gets the path cut to 7 characters plus the NUL; this call still writes
    // report _04.
    if (!WriteCrashDump(0, cut, sizeof cut) || std::strlen(cut) != 7) return 14;
    // The child exits 0 only if no message or fatal box reached the user while reports were
    // written.
    return sink.count + boxes == 0 ? 0 : 15;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The folder is private to the owner (0700), and each report is 0600.
  EXPECT_EQ(ModeOf(folder_), 0700u);
  for (const char* name : {"tarvo4_01.dmp", "tarvo4_02.dmp", "tarvo4_03.dmp", "tarvo4_04.dmp"})
    EXPECT_EQ(ModeOf(folder_ + "/" + name), 0600u) << name;
  const std::string report = ReadBytes(folder_ + "/tarvo4_03.dmp");
  // A report starts with the application, version and run-local number, then a backtrace that is
  // not empty.
  EXPECT_TRUE(report.starts_with("Application: tarvo4\nVersion: 4.1.0 (Test)\nReport: 3\nBacktrace:\n")) << report;
  EXPECT_GT(report.size(), std::strlen("Application: tarvo4\nVersion: 4.1.0 (Test)\nReport: 3\nBacktrace:\n"));
}

TEST_F(CrashReports, FatalSignalWritesAReportThenEndsTheProcessWithIt) {
  const int status = RunInChild([] {
    // A null name falls back to program_invocation_short_name.
    InstallCrashHandler(nullptr, "4.1.0");
    raise(SIGSEGV);
    return 0;
  });
  // After writing the report the handler lets SIGSEGV end the child, and the report carries a
  // "Signal: 11" line.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  const std::string program = program_invocation_short_name;
  const std::string report = ReadBytes(folder_ + "/" + program + "_01.dmp");
  EXPECT_TRUE(report.starts_with("Application: " + program + "\nVersion: 4.1.0\nReport: 1\nSignal: 11\nBacktrace:\n"))
      << report;
}

TEST_F(CrashReports, ReportIsNeverWrittenThroughALink) {
  ASSERT_TRUE(std::filesystem::create_directories(folder_));
  ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
  qv::test::WriteBytes(dir_.Path("fremd.txt"), "unverändert");
  // A link stands where the first report would go.
  ASSERT_EQ(symlink(dir_.Path("fremd.txt").c_str(), (folder_ + "/tarvo4_01.dmp").c_str()), 0);
  const int status = RunInChild([] {
    InstallCrashHandler("tarvo4", "4.1.0");
    char message[4096] = "";
    if (WriteCrashDump(0, message, sizeof message)) return 1;
    // Creating the report fails with a message rather than following the link, so the linked file
    // keeps its text.
    return std::strstr(message, "Failed to create dump file '") == message ? 0 : 2;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(dir_.Path("fremd.txt")), "unverändert");
}

}  // namespace

}  // namespace crash_handler_test
