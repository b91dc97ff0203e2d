// End to end: the older editions' programs run by `quovel run` offscreen in a demo office,
// driven through their automation endpoints as a user would: the main window, one
// position, the display of the calculation, a final invoice booked by the host, the end.

#include <poll.h>
#include <sys/inotify.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "editions/common/tests/EditionsOfTheBuild.h"
#include "host/tests/ProgramDriver.h"
#include "platform/system/FileBytes.h"

namespace edition_program_run_test {
namespace {

using qv::test::SpawnedProcess;

// How long the host keeps a booked document's booking file, so that the test can read it.
constexpr int kHoldMs = 1500;
// The first line of the display (shown as UTF-8 by the automation).
constexpr std::string_view kExampleDataLine = "\"BEISPIELDATEN - keine amtliche Geb\xC3\xBChrenberechnung\r\n";

struct EditionRun {
  const char* edition;
  const char* program;
  const char* title;
  const char* positionMenu;  // the boundary determination's menu path
  const char* positionDialog;
  const char* bookingStart;  // the booking file's first line
};

std::ostream& operator<<(std::ostream& out, const EditionRun& run) { return out << run.program; }

const EditionRun kRuns[] = {
    {"e2014", "tarvo3", "Bremen, Dezember 2014", "Ab&rechnungspunkte/Grenzfestste&llung (12.2)",
     "12.2 Grenzfeststellung", "KO=HB,18.12.14\r\n"},
    {"e2011", "tarvo2", "Bremen, Mai 2011", "Ab&rechnungspunkte/Grenzfestste&llungsvermessung (12.2)",
     "12.2 Grenzfeststellungsvermessung", "KO=HB,25.05.11\r\n"},
    {"e2008", "tarvo1", "Bremen, September 2008", "Ab&rechnungspunkte/Grenzfestste&llungsvermessung (12.2)",
     "12.2 Grenzfeststellungsvermessung", "KO=HB,17.09.08\r\n"},
};

// The 2018 edition's program runs end to end in the host's tests (host/tests/ProgramRunTest.cpp)
// and the main job; every other edition of the build runs here.
TEST(EditionProgramRunTable, EveryEditionOfTheBuildButThe2018HasARun) {
  EXPECT_EQ(qv::test::EditionsWithoutRow(kRuns, &EditionRun::edition, "kRuns (programs/tests/EditionProgramRunTest.cpp)", {"e2018"}),
            std::vector<std::string>{});
}

// Reads each booking file the program writes into its exchange folder as it is closed
// (the host deletes it once booked and held).
class BookingFileWatcher {
 public:
  explicit BookingFileWatcher(const std::string& folder) : folder_(folder), inotify_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(inotify_, folder.c_str(), IN_MOVED_TO);  // written aside, then renamed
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

class EditionProgramRunTest : public ::testing::TestWithParam<EditionRun>, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpOffice(240)); }
};

// Order 1001 of the demo office has three cost bearers: one final invoice each.
constexpr size_t kDemoBearers = 3;

TEST_P(EditionProgramRunTest, RunsTheDemoOrderFromTitleToBookedFinalInvoiceAndClose) {
  const EditionRun& run = GetParam();
  SpawnedProcess& host = StartHost(run.program, {"--hold", std::to_string(kHoldMs)});

  // Started, announced with 1585, the edition's title.
  const Program program = Started();
  ASSERT_NE(program.window, "");
  BookingFileWatcher bookings(program.folder);
  WaitForMainWindow(run.title);

  // One position: 8 boundary points.
  EnterPosition(run.positionMenu, run.positionDialog);

  // The display of the calculation begins with the example-data line.
  const std::string windows = Tree();
  EXPECT_NE(windows.find(kExampleDataLine), std::string::npos) << windows;

  // A final invoice per bearer, each booked by the host.
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return HostLines(" recorded") == kDemoBearers && MainWindowIsActive(); });
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> bookingFiles = bookings.Files();
  ASSERT_EQ(bookingFiles.size(), kDemoBearers);
  for (const std::string& booking : bookingFiles) EXPECT_TRUE(booking.starts_with(run.bookingStart)) << booking;

  // The end: the menu's exit, once the program has seen the bookings, posts 1586.
  WaitForTheBookingWaitToEnd();
  ASSERT_TRUE(Auto({"menu", program.window, "&Datei/&Beenden"}));
  const std::string ended = host.WaitFor(SpawnedProcess::Out, "pid=" + program.pid + " ended: ", kWaitMs);
  EXPECT_NE(ended.find("exit=0 1586=yes"), std::string::npos) << ended;
  EXPECT_EQ(HostLines("pid=" + program.pid + " post 1586 "), 1u);
  host.CloseInput();
  EXPECT_EQ(host.Wait(kWaitMs), 0);
  EXPECT_EQ(HostLines(" error "), 0u);
}

INSTANTIATE_TEST_SUITE_P(OlderEditions, EditionProgramRunTest, ::testing::ValuesIn(kRuns),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace edition_program_run_test
