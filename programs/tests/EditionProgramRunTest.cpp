// End to end: the older editions' programs run by `quovel run` offscreen in a demo office,
// driven through their automation endpoints as a user would: the main window, one
// position, the display of the calculation, a final invoice booked by the host, the end.

#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "host/tests/SpawnedProcess.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/system/FileBytes.h"

namespace edition_program_run_test {
namespace {

using qv::test::SpawnedProcess;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kStepMs = 20000;
// How long the host keeps a booked document's booking file, so that the test can read it.
constexpr int kHoldMs = 1500;
// The first line of the display (shown as UTF-8 by the automation).
constexpr std::string_view kExampleDataLine = "\"BEISPIELDATEN - keine amtliche Geb\xC3\xBChrenberechnung\r\n";

struct EditionRun {
  const char* program;
  const char* title;
  const char* positionMenu;  // the boundary determination's menu path
  const char* positionDialog;
  const char* bookingStart;  // the booking file's first line
};

std::ostream& operator<<(std::ostream& out, const EditionRun& run) { return out << run.program; }

const EditionRun kRuns[] = {
    {"tarvo3", "Bremen, Dezember 2014", "Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung",
     "KO=HB,18.12.14\r\n"},
    {"tarvo2", "Bremen, Mai 2011", "Ab&rechnungspunkte/Grenzfestste&llungsvermessung (12.2)",
     "12.2 Grenzfeststellungsvermessung", "KO=HB,25.05.11\r\n"},
    {"tarvo1", "Bremen, September 2008", "Ab&rechnungspunkte/Grenzfestste&llungsvermessung (12.2)",
     "12.2 Grenzfeststellungsvermessung", "KO=HB,17.09.08\r\n"},
};

// Reads each booking file the program writes into its exchange folder as it is closed
// (the host deletes it once booked and held).
class BookingFileWatcher {
 public:
  explicit BookingFileWatcher(const std::string& folder) : folder_(folder), inotify_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(inotify_, folder.c_str(), IN_CLOSE_WRITE);
    thread_ = std::thread([this] { Watch(); });
  }
  ~BookingFileWatcher() {
    stop_ = true;
    thread_.join();
    close(inotify_);
  }
  std::vector<std::string> Files() {
    std::lock_guard lock(mutex_);
    return files_;
  }

 private:
  void Watch() {
    alignas(inotify_event) char buffer[4096];
    while (!stop_) {
      pollfd watched{inotify_, POLLIN, 0};
      if (poll(&watched, 1, 100) <= 0) continue;
      const ssize_t length = read(inotify_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        std::string bytes;
        if (event->len > 0 && std::string_view(event->name) == "buchung.PC01" &&
            qv::ReadFileBytes(folder_ + "/" + event->name, bytes)) {
          std::lock_guard lock(mutex_);
          files_.push_back(bytes);
        }
      }
    }
  }

  std::string folder_;
  int inotify_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::vector<std::string> files_;
  std::thread thread_;
};

class EditionProgramRunTest : public ::testing::TestWithParam<EditionRun> {
 protected:
  static constexpr unsigned kWatchdogSeconds = 240;

  void SetUp() override {
    alarm(kWatchdogSeconds);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    fs::create_directory(dir_.Path("tmp"));
    fs::create_directory(dir_.Path("install"));
    SpawnedProcess setup({QV_QUOVEL_PROGRAM, "setup", "--data", data_, "--demo"});
    ASSERT_EQ(setup.Wait(), 0);
  }

  void TearDown() override {
    if (!pid_.empty()) kill(std::stoi(pid_), SIGKILL);
    host_.reset();
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    alarm(0);
  }

  // One automation request to the program; its output, or the failure with qvauto's error.
  ::testing::AssertionResult Auto(std::vector<std::string> request, std::string* output = nullptr) {
    std::vector<std::string> args = {QV_QVAUTO, "--pid", pid_, "--timeout", std::to_string(kStepMs)};
    args.insert(args.end(), request.begin(), request.end());
    SpawnedProcess qvauto(args);
    const int exitCode = qvauto.Wait(kStepMs + 5000);
    std::string text;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Out)) text += line + "\n";
    if (output) *output = text;
    if (exitCode == 0) return ::testing::AssertionSuccess();
    std::string error;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Err)) error += line;
    return ::testing::AssertionFailure() << "qvauto " << request[0] << ": " << error;
  }

  std::string Tree(const std::string& selector) {
    std::string tree;
    Auto({"tree", selector}, &tree);
    return tree;
  }

  size_t HostLinesWith(const std::string& text) {
    size_t count = 0;
    for (const std::string& line : host_->Lines(SpawnedProcess::Out)) count += line.find(text) != std::string::npos;
    return count;
  }

  // The program polled while it works: a short pause between two looks.
  static void Pause() { std::this_thread::sleep_for(50ms); }

  // Answers the dialogs of a document command (one document per cost bearer) until every
  // document handed over is booked and the main window is active again. Each booking file
  // is kept while the host holds it.
  void AnswerDocumentDialogs(size_t documents) {
    const auto deadline = std::chrono::steady_clock::now() + 3 * std::chrono::milliseconds(kStepMs);
    size_t printed = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string tree = Tree("active");
      const std::string window = tree.substr(0, tree.find('\n'));
      if (window.starts_with(window_ + " ")) {
        if (printed == documents && HostLinesWith(" recorded") == documents) return;
      } else if (window.find("\"Umsatzsteuer\"") != std::string::npos) {
        ASSERT_TRUE(Auto({"click", "id=101"}));
        ASSERT_TRUE(Auto({"click", "id=1"}));
        continue;
      } else if (window.find(" schreiben\"") != std::string::npos) {
        ++printed;
        ASSERT_TRUE(Auto({"click", "id=1"}));
        continue;
      } else if (tree.find("Kreditrahmen") != std::string::npos ||
                 tree.find("bereits Rechnungen geschrieben") != std::string::npos) {
        ASSERT_TRUE(Auto({"answer", "Ja"}));
        continue;
      } else if (!window.empty()) {
        FAIL() << "an unexpected window is open: " << tree;
      }
      Pause();
    }
    FAIL() << printed << " documents printed, " << HostLinesWith(" recorded") << " booked";
  }

  qv::test::TempDir dir_;
  const std::string data_ = dir_.Path("data");
  qv::test::ScopedEnv runtime_{"QV_RUNTIME_DIR", dir_.Path("run")};
  qv::test::ScopedEnv computer_{"QV_COMPUTERNAME", "PC01"};
  qv::test::ScopedEnv temp_{"TMPDIR", dir_.Path("tmp")};
  qv::test::ScopedEnv platform_{"QT_QPA_PLATFORM", "offscreen"};
  qv::test::ScopedEnv automation_{"QV_AUTOMATION", "1"};
  qv::test::ScopedEnv install_{"_INSTALL_DIR", dir_.Path("install")};
  std::unique_ptr<SpawnedProcess> host_;
  std::string pid_;
  std::string window_;
};

// Order 1001 of the demo office has three cost bearers: one final invoice each.
constexpr size_t kDemoBearers = 3;

TEST_P(EditionProgramRunTest, RunsTheDemoOrderFromTitleToBookedFinalInvoiceAndClose) {
  const EditionRun& run = GetParam();
  host_ = std::make_unique<SpawnedProcess>(
      std::vector<std::string>{QV_QUOVEL_PROGRAM, "run", "--data", data_, "--order", "1001", "--program", run.program,
                               "--hold", std::to_string(kHoldMs)});

  // Started, announced with 1585, the edition's title.
  std::smatch match;
  const std::string started = host_->WaitFor(SpawnedProcess::Out, "started: ", kStepMs);
  ASSERT_TRUE(std::regex_search(started, match, std::regex(R"(program pid=(\d+) started: \S+ in (\S+))"))) << started;
  pid_ = match[1];
  BookingFileWatcher bookings(match[2]);
  const std::string announced = host_->WaitFor(SpawnedProcess::Out, "pid=" + pid_ + " post 1585 w=", kStepMs);
  ASSERT_TRUE(std::regex_search(announced, match, std::regex(R"( w=(\d+) )"))) << announced;
  window_ = match[1];
  for (int tries = 0; !fs::exists(dir_.Path("run/auto-" + pid_)) && tries < kStepMs / 50; ++tries) Pause();
  ASSERT_TRUE(Auto({"wait", window_, std::to_string(kStepMs - 1000)}));
  const std::string main = Tree("active");
  EXPECT_TRUE(main.starts_with(window_ + " ")) << main;
  EXPECT_NE(main.find("\"" + std::string(run.title) + "\""), std::string::npos) << main;

  // One position: 8 boundary points.
  ASSERT_TRUE(Auto({"menu", "active", run.positionMenu}));
  ASSERT_TRUE(Auto({"wait", std::string("text=") + run.positionDialog, std::to_string(kStepMs - 1000)}));
  ASSERT_TRUE(Auto({"click", "id=102"}));
  ASSERT_TRUE(Auto({"type", "8"}));
  ASSERT_TRUE(Auto({"click", "id=150"}));
  ASSERT_TRUE(Auto({"click", "id=208"}));
  ASSERT_TRUE(Auto({"click", "id=207"}));
  ASSERT_TRUE(Auto({"wait", std::string("any,text=") + run.positionDialog, "gone", std::to_string(kStepMs - 1000)}));

  // The display of the calculation begins with the example-data line.
  std::string windows;
  ASSERT_TRUE(Auto({"tree"}, &windows));
  EXPECT_NE(windows.find(kExampleDataLine), std::string::npos) << windows;

  // A final invoice per bearer, each booked by the host.
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs(kDemoBearers);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> bookingFiles = bookings.Files();
  ASSERT_EQ(bookingFiles.size(), kDemoBearers);
  for (const std::string& booking : bookingFiles) EXPECT_TRUE(booking.starts_with(run.bookingStart)) << booking;

  // The end: the menu's exit, once the program has seen the bookings, posts 1586. While it
  // waits for a booking it drops input, menu commands included.
  ASSERT_TRUE(Auto({"wait", "any,text=Warte auf Abschluss durch Quovel", "gone", std::to_string(kStepMs)}));
  // A command that came while the program was still busy is dropped: the user tries again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
  std::string ended;
  while (ended.empty() && std::chrono::steady_clock::now() < deadline) {
    if (Auto({"menu", window_, "&Datei/&Beenden"}))
      ended = host_->WaitFor(SpawnedProcess::Out, "pid=" + pid_ + " ended: ", 3000);
    else
      Pause();
  }
  EXPECT_NE(ended.find("exit=0 1586=yes"), std::string::npos) << ended;
  EXPECT_EQ(HostLinesWith("pid=" + pid_ + " post 1586 "), 1u);
  pid_.clear();
  host_->CloseInput();
  EXPECT_EQ(host_->Wait(kStepMs), 0);
  EXPECT_EQ(HostLinesWith(" error "), 0u);
}

INSTANTIATE_TEST_SUITE_P(OlderEditions, EditionProgramRunTest, ::testing::ValuesIn(kRuns));

}  // namespace
}  // namespace edition_program_run_test
