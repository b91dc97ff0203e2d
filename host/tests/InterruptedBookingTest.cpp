// A host killed while it books a document, at each of its steps: before and after each call
// that reaches the office database (the archive is written aside before the first and filed
// after the commit), and after the booking, before the release. Then a host starts again.
// At no moment does an order's archive hold a document that is not booked; once the host
// has started again every booked document has its archive, nothing stays aside, and
// `quovel report` lists exactly the booked documents.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "host/DocumentBooking.h"
#include "host/ExchangeFiles.h"
#include "host/OfficeUpgrade.h"
#include "host/Report.h"
#include "host/RunningHostMark.h"
#include "host/tests/HostFixture.h"
#include "host/tests/LockHolder.h"
#include "platform/db/tests/BackEnds.h"
#include "platform/db/tests/RecordingSession.h"
#include "platform/system/Clock.h"

namespace qv {
namespace {

using namespace qv::literals;
namespace fs = std::filesystem;

constexpr char kComputer[] = "PC01";

// While it lives, this thread is held to the files' modes even when it runs as root (the
// capabilities that override them lowered), as a host of an ordinary user is.
class FileModesHold {
 public:
  FileModesHold() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, lowered);
  }
  ~FileModesHold() { syscall(SYS_capset, &header_, saved_); }
  FileModesHold(const FileModesHold&) = delete;
  FileModesHold& operator=(const FileModesHold&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

class InterruptedBookingTest : public testing::TestWithParam<test::BackEnd> {
 protected:
  void SetUp() override {
    std::string server;
    if (GetParam() == test::BackEnd::Postgres) {
      QV_REQUIRE_PG_CLUSTER();
      database_ = test::PgCluster::Get()->CreateEmptyDatabase();
      server = test::PgCluster::Get()->ConnectionString(database_);
    }
    test::SetUpDemoOffice(dir_.Path("data"), server);
    fs::create_directory(dir_.Path("program"));
    db_ = Connect();
    ASSERT_TRUE(db_);
  }

  void TearDown() override {
    FilingTestHooks() = {};
    LockingTestHooks() = {};
    SetClock(nullptr);
  }

  std::unique_ptr<DbSession> Connect() const {
    if (GetParam() == test::BackEnd::Postgres) return test::PgCluster::Get()->Connect(database_);
    return test::OpenSession(dir_.Path("data/office.db"));
  }

  // The program's files of the document; its text names the hand-over, so that an
  // archived copy tells whose it is.
  void HandOver(const test::Document& document) {
    test::WriteBytes(dir_.Path("program/rechnung.PC01"), test::ExchangeLine({"Rechnung", document.kennung}));
    test::WriteBytes(dir_.Path("program/buchung.PC01"), test::BookingFileText(document));
  }

  // Books the document in a host process of its own, killed right before (or right after)
  // its call number `call` reaches the database; true when the booking ran to its end
  // first (the host is then killed before the release).
  bool BookKilledAt(int call, bool afterTheCall) {
    const pid_t host = fork();
    if (host == 0) {
      const std::unique_ptr<DbSession> own = Connect();
      if (!own) _exit(2);
      test::RecordingSession counting(*own);
      int calls = 0;
      const auto kill = [&] {
        if (++calls == call) raise(SIGKILL);
      };
      (afterTheCall ? counting.afterCall : counting.beforeCall) = kill;
      std::ostringstream logText;
      HostLog log(logText);
      std::string refusal;
      const auto mark = RunningHostMark::Take(dir_.Path("data"), kComputer, refusal);
      HandedOverDocument document{dir_.Path("program"), kComputer, dir_.Path("data")};
      _exit(mark && BookHandedOverDocument(document, counting, log, refusal) ? 1 : 3);
    }
    int status = -1;
    EXPECT_EQ(waitpid(host, &status, 0), host);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 1)) << status;
    return WIFEXITED(status);
  }

  // Books the document in a host process of its own, killed right before the rename that
  // files the archive of the booked document; gives its process id, not reaped.
  pid_t BookKilledBeforeFiling() {
    const pid_t host = fork();
    if (host == 0) {
      const std::unique_ptr<DbSession> own = Connect();
      std::string refusal;
      const auto mark = RunningHostMark::Take(dir_.Path("data"), kComputer, refusal);
      if (!own || !mark) _exit(2);
      FilingTestHooks().beforeRename = [] { raise(SIGKILL); };
      std::ostringstream logText;
      HostLog log(logText);
      HandedOverDocument document{dir_.Path("program"), kComputer, dir_.Path("data")};
      _exit(BookHandedOverDocument(document, *own, log, refusal) ? 1 : 3);
    }
    return host;
  }

  // A host process of its own booking the handed-over document, paused right after it wrote
  // the archive aside, before it records the booking, until `GoOn`.
  class PausedBooking {
   public:
    PausedBooking(pid_t host, int goOn) : host_(host), goOn_(goOn) {}
    // Lets the host book to its end; true when it booked.
    bool GoOn() {
      close(goOn_);
      int status = -1;
      EXPECT_EQ(waitpid(host_, &status, 0), host_);
      return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }
    pid_t Pid() const { return host_; }

   private:
    pid_t host_;
    int goOn_;
  };

  PausedBooking BookPausedBeforeRecording() {
    int paused[2], goOn[2];
    EXPECT_EQ(pipe(paused), 0);
    EXPECT_EQ(pipe(goOn), 0);
    const pid_t host = fork();
    if (host == 0) {
      close(paused[0]);
      close(goOn[1]);
      const std::unique_ptr<DbSession> own = Connect();
      std::string refusal;
      auto mark = RunningHostMark::Take(dir_.Path("data"), kComputer, refusal);
      if (!own || !mark) _exit(2);
      test::RecordingSession counting(*own);
      int calls = 0;
      // The first call asks whether the hand-over was booked before; the second begins its
      // recording, after the archive was written aside.
      counting.beforeCall = [&] {
        char byte = 1;
        if (++calls == 2 && write(paused[1], &byte, 1) == 1) static_cast<void>(read(goOn[0], &byte, 1));
      };
      std::ostringstream logText;
      HostLog log(logText);
      HandedOverDocument document{dir_.Path("program"), kComputer, dir_.Path("data")};
      const bool booked = BookHandedOverDocument(document, counting, log, refusal);
      mark.reset();  // the host ends
      _exit(booked ? 1 : 3);
    }
    close(paused[1]);
    close(goOn[0]);
    char byte = 0;
    EXPECT_EQ(read(paused[0], &byte, 1), 1) << "the host did not reach its recording";
    close(paused[0]);
    return PausedBooking(host, goOn[1]);
  }

  // Gives the office to a group, as whoever shares it with other users does: the data folder
  // and all in it to the group, with read and write, and search and set-group-ID for folders.
  void ShareOfficeWith(gid_t group) {
    const fs::path data = dir_.Path("data");
    std::vector<fs::path> paths{data};
    for (const auto& entry : fs::recursive_directory_iterator(data)) paths.push_back(entry.path());
    for (const fs::path& path : paths) {
      struct stat status;
      ASSERT_EQ(lstat(path.c_str(), &status), 0) << path;
      ASSERT_EQ(lchown(path.c_str(), static_cast<uid_t>(-1), group), 0) << path;
      const unsigned groupBits = S_ISDIR(status.st_mode) ? S_ISGID | 0070 : 0060;
      ASSERT_EQ(chmod(path.c_str(), (status.st_mode & 07777) | groupBits), 0) << path;
    }
    chmod(dir_.Path().c_str(), 0711);  // the test's folder, on the way to the office
  }

  // The host started again by another user of the office (user and group 65534), who
  // reaches it through its group only; gives its log. Its database session is opened first,
  // as the server of the tests is the test user's to reach.
  std::string StartHostAgainAsAnotherUser(gid_t group) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t host = fork();
    if (host == 0) {
      close(out[0]);
      const std::unique_ptr<DbSession> own = Connect();
      constexpr uid_t kUser = 65534;
      if (!own || setgroups(1, &group) != 0 || setresgid(group, group, group) != 0 ||
          setresuid(kUser, kUser, kUser) != 0)
        _exit(2);
      std::ostringstream logText;
      HostLog log(logText);
      FinishArchivesOfEndedHosts(dir_.Path("data"), kComputer, *own, log);
      const std::string text = logText.str();
      _exit(write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = -1;
    EXPECT_EQ(waitpid(host, &status, 0), host);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return text;
  }

  // Books the handed-over document in this process, which holds no mark; gives the log.
  std::string BookHere() {
    std::ostringstream logText;
    HostLog log(logText);
    HandedOverDocument document{dir_.Path("program"), kComputer, dir_.Path("data")};
    std::string refusal;
    BookHandedOverDocument(document, *db_, log, refusal);
    return logText.str();
  }

  // The host started again finishes what the killed one left aside; gives its log.
  std::string StartHostAgain(bool errorsExpected = false) {
    std::ostringstream logText;
    HostLog log(logText);
    FinishArchivesOfEndedHosts(dir_.Path("data"), kComputer, *db_, log);
    if (!errorsExpected) {
      EXPECT_EQ(logText.str().find(" error "), std::string::npos) << logText.str();
    }
    return logText.str();
  }

  // What lies in a folder of the data folder, by name.
  std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir_.Path("data/" + folder), error))
      names.insert(entry.path().filename());
    return names;
  }

  bool IsRecorded(const std::string& kennung) {
    return test::QueryText(*db_, "SELECT count(*) FROM QVUebergabe WHERE Kennung = ?", {kennung}) == "1";
  }

  // The hand-overs of the archive's document folders, each checked to be booked and
  // archived once.
  std::set<std::string> Archived(const std::vector<std::string>& folders) {
    std::set<std::string> archived;
    for (const std::string& folder : folders) {
      const std::string kennung = test::ReadBytes(dir_.Path("data/dokumente/1/" + folder + "/rechnung")).substr(12, 32);
      EXPECT_TRUE(IsRecorded(kennung)) << folder << " holds a document that was never booked";
      EXPECT_TRUE(archived.insert(kennung).second) << folder << " holds a document archived before";
    }
    return archived;
  }

  // The document folders of order 1001 as they are.
  std::vector<std::string> ArchiveFolders() {
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir_.Path("data/dokumente/1"), error))
      folders.push_back(entry.path().filename());
    return folders;
  }

  // The document folders of order 1001 as `quovel report` lists them.
  std::vector<std::string> ReportedFolders() {
    std::ostringstream out, err;
    EXPECT_EQ(ReportOrder(dir_.Path("data"), "1001", out, err), 0) << err.str();
    std::vector<std::string> folders;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("  ") && !line.starts_with("    ") && line.ends_with('/'))
        folders.push_back(line.substr(2, line.size() - 3));
    return folders;
  }

  // Hands the document over anew for every end of its host, until one runs to its end.
  void KillAtEveryStep(test::Document document) {
    for (const bool afterTheCall : {false, true}) {
      for (int call = 1;; ++call) {
        document.kennung = test::NewKennung();
        HandOver(document);
        const bool ran = BookKilledAt(call, afterTheCall);
        const std::string at = Format("call %d%s", call, afterTheCall ? " done" : "");
        EXPECT_LE(Archived(ArchiveFolders()).count(document.kennung), 1u) << at;
        StartHostAgain();
        const std::set<std::string> archived = Archived(ReportedFolders());
        EXPECT_EQ(archived.contains(document.kennung), IsRecorded(document.kennung)) << at;
        const std::string aside = dir_.Path("data/dokumente/.neu");
        EXPECT_TRUE(!fs::exists(aside) || fs::is_empty(aside)) << at;
        if (ran) break;
      }
    }
    EXPECT_TRUE(IsRecorded(document.kennung));
  }

  test::TempDir dir_;
  std::string database_;
  std::unique_ptr<DbSession> db_;
};

TEST_P(InterruptedBookingTest, AHostKilledAtAnyStepOfABookingLeavesNoArchiveOfAnUnbookedDocument) {
  test::Document invoice;
  invoice.prepayments = {1};
  invoice.bookings = {{-1, 190.00}, {1, 1000.00}, {2, 50.00}};
  KillAtEveryStep(invoice);
  if (GetParam() == test::BackEnd::Postgres) return;  // one round on the server

  test::Document unnumbered;
  unnumbered.number = "";
  unnumbered.bookings = {{-1, 19.00}, {1, 100.00}};
  test::Document offer;
  offer.art = "Angebot";
  test::Document preview;
  preview.preview = true;
  preview.bookings = {{1, 100.00}};
  test::Document replacement;
  replacement.replaced = 1;
  replacement.bookings = {{-1, 38.00}, {1, 200.00}};
  for (const test::Document& document : {unnumbered, offer, preview, replacement}) KillAtEveryStep(document);

  // A hand-over booked before is archived once, whenever its second booking ends.
  test::Document again;
  HandOver(again);
  ASSERT_TRUE(BookKilledAt(0, false));
  for (const bool afterTheCall : {false, true}) {
    for (const int call : {1, 2}) {
      HandOver(again);
      BookKilledAt(call, afterTheCall);
      StartHostAgain();
      EXPECT_EQ(Archived(ReportedFolders()).count(again.kennung), 1u);
    }
  }
}

// A killed host is over as its process ends, though its parent has not reaped it yet (its
// process id still exists): the next host files the archive of its booked document.
TEST_P(InterruptedBookingTest, AKilledHostItsParentHasNotReapedHasEndedForTheNextHost) {
  test::Document invoice;
  invoice.bookings = {{-1, 19.00}, {1, 100.00}};
  HandOver(invoice);
  const pid_t host = BookKilledBeforeFiling();
  siginfo_t ended{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(host), &ended, WEXITED | WNOWAIT), 0);  // left unreaped
  EXPECT_EQ(ended.si_code, CLD_KILLED);
  EXPECT_EQ(kill(host, 0), 0);
  ASSERT_TRUE(IsRecorded(invoice.kennung));
  EXPECT_TRUE(ArchiveFolders().empty());

  StartHostAgain();
  EXPECT_EQ(Archived(ReportedFolders()), std::set<std::string>{invoice.kennung});
  EXPECT_TRUE(Names("dokumente/.neu").empty());
  EXPECT_EQ(waitpid(host, nullptr, 0), host);
}

// Where the file system lacks the rename that never replaces, the number is claimed by the
// rename itself under a lock the kernel releases with a killed host: a host killed right
// before that rename leaves no empty folder, and the next host files the archive.
TEST_P(InterruptedBookingTest, FilingWithoutNoReplaceRenameLeavesNoEmptyFolderBehindAKill) {
  FilingTestHooks().withoutNoReplaceRename = true;
  test::Document first, second;
  HandOver(first);
  ASSERT_TRUE(BookKilledAt(0, false));
  HandOver(second);
  const pid_t host = BookKilledBeforeFiling();
  int status = 0;
  ASSERT_EQ(waitpid(host, &status, 0), host);
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(ArchiveFolders(), std::vector<std::string>{"1"});

  StartHostAgain();
  FilingTestHooks().withoutNoReplaceRename = false;
  EXPECT_EQ(ReportedFolders(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Archived(ArchiveFolders()), (std::set<std::string>{first.kennung, second.kennung}));
}

// Only a folder of the host's naming whose hand-over is recorded with it, of an order that
// exists, is filed. A file, a link out of the office, a second folder of a booked
// hand-over and a folder of an order that does not exist are each logged and set aside.
TEST_P(InterruptedBookingTest, LeftoversThatAreNoArchiveOfTheirBookedDocumentAreSetAsideNeverFiled) {
  const test::Document booked;
  HandOver(booked);
  ASSERT_TRUE(BookKilledAt(0, false));
  ASSERT_EQ(ArchiveFolders(), std::vector<std::string>{"1"});

  const std::string aside = dir_.Path("data/dokumente/.neu/");
  const std::string ofBooked = std::string(kComputer) + ".4000000.1." + booked.kennung + ".";
  const std::string rechnung = test::ExchangeLine({"Rechnung", booked.kennung});
  test::WriteBytes(aside + ofBooked + "Datei1", rechnung);
  fs::create_directory(dir_.Path("outside"));
  test::WriteBytes(dir_.Path("outside/rechnung"), rechnung);
  fs::create_directory_symlink(dir_.Path("outside"), aside + ofBooked + "Link01");
  fs::create_directory(aside + ofBooked + "Zweit1");
  test::WriteBytes(aside + ofBooked + "Zweit1/rechnung", rechnung);
  // A hand-over recorded with its folder aside, but of an order that does not exist.
  const std::string unknown = test::NewKennung();
  const std::string ofUnknown = std::string(kComputer) + ".4000000.77." + unknown + ".Order1";
  fs::create_directory(aside + ofUnknown);
  test::WriteBytes(aside + ofUnknown + "/rechnung", test::ExchangeLine({"Rechnung", unknown}));
  ASSERT_TRUE(db_->Execute("INSERT INTO QVUebergabe (Kennung, Archiv) VALUES (?, ?)", {unknown, ofUnknown}));

  const std::string log = StartHostAgain(true);
  EXPECT_EQ(ArchiveFolders(), std::vector<std::string>{"1"});
  EXPECT_FALSE(fs::exists(dir_.Path("data/dokumente/77")));
  EXPECT_TRUE(Names("dokumente/.neu").empty());
  EXPECT_EQ(Names("dokumente/.quarantaene"),
            (std::set<std::string>{ofBooked + "Datei1", ofBooked + "Link01", ofBooked + "Zweit1", ofUnknown}));
  EXPECT_EQ(test::ReadBytes(dir_.Path("outside/rechnung")), rechnung);
  for (const std::string& reason :
       {ofBooked + "Datei1 is not filed: it is a file, not a folder; it is set aside in ",
        ofBooked + "Link01 is not filed: it is a symbolic link, not a folder; it is set aside in ",
        ofBooked + "Zweit1 is not filed: hand-over " + booked.kennung + " was booked with " + std::string(kComputer) +
            ".",
        ofUnknown + " is not filed: its order (QVAuftrag id 77) does not exist; it is set aside in "})
    EXPECT_NE(log.find(reason), std::string::npos) << reason << "\n" << log;
  EXPECT_EQ(log.find(" booking "), std::string::npos) << log;
}

// What lies in place of a killed host's mark and is certainly none (a link, a folder,
// anything but a regular file) tells of no running host: it is set aside, named in the log,
// and the killed host's archive is filed.
TEST_P(InterruptedBookingTest, ADeadHostsMarkReplacedByWhatIsNoMarkIsSetAsideAndItsArchiveFiled) {
  const std::string outside = dir_.Path("outside/mark");
  fs::create_directory(dir_.Path("outside"));
  test::WriteBytes(outside, "");
  struct Case {
    std::string what;
    std::function<void(const std::string&)> put;
  };
  const Case cases[] = {
      {"it is a symbolic link", [&](const std::string& mark) { fs::create_symlink(outside, mark); }},
      {"it is a folder", [](const std::string& mark) { fs::create_directory(mark); }},
      {"it is not a regular file", [](const std::string& mark) { mkfifo(mark.c_str(), 0600); }},
  };
  std::set<std::string> booked;
  for (const Case& c : cases) {
    test::Document invoice;
    invoice.bookings = {{-1, 19.00}, {1, 100.00}};
    HandOver(invoice);
    booked.insert(invoice.kennung);
    const pid_t host = BookKilledBeforeFiling();
    ASSERT_EQ(waitpid(host, nullptr, 0), host);
    const std::string name = std::string(kComputer) + "." + std::to_string(host) + ".host";
    const std::string mark = dir_.Path("data/dokumente/.neu/" + name);
    ASSERT_TRUE(fs::remove(mark)) << c.what;  // the killed host's, which no one holds
    c.put(mark);

    std::string log;
    {
      const FileModesHold asAnyUser;
      log = StartHostAgain(true);
    }
    EXPECT_EQ(Archived(ReportedFolders()), booked) << c.what;
    EXPECT_TRUE(Names("dokumente/.neu").empty()) << c.what;
    EXPECT_NE(log.find(mark + " is no host's mark: " + c.what + "; it is set aside in " +
                       dir_.Path("data/dokumente/.quarantaene/" + name)),
              std::string::npos)
        << log;
  }
  EXPECT_TRUE(fs::is_regular_file(outside));
}

// A host starts while another has written its archive aside and not yet recorded the
// booking: on NFS (no exclusive lock on a mark opened read-only), and where it may not open
// the running host's mark either. That mark is never taken for none: nothing of its host is
// set aside or removed, its document is filed in its order, and the starting host says what
// it could not tell. Its own mark it never judges, however it could be opened.
TEST_P(InterruptedBookingTest, ARunningHostsArchiveAsideStaysWhereItsMarkCannotBeJudged) {
  LockingTestHooks().asOnNfs = true;
  const std::string data = dir_.Path("data");
  std::set<std::string> booked;
  for (const bool mayNotOpen : {false, true}) {
    test::Document invoice;
    invoice.bookings = {{-1, 19.00}, {1, 100.00}};
    HandOver(invoice);
    PausedBooking running = BookPausedBeforeRecording();
    const std::string mark = data + "/dokumente/.neu/" + kComputer + "." + std::to_string(running.Pid()) + ".host";
    std::string error;
    const auto own = RunningHostMark::Take(data, kComputer, error);
    ASSERT_TRUE(own) << error;
    if (mayNotOpen) {
      for (const std::string& name : Names("dokumente/.neu"))
        if (name.ends_with(".host")) chmod((data + "/dokumente/.neu/" + name).c_str(), 0);
    }
    std::string log;
    {
      const FileModesHold asAnyUser;
      log = StartHostAgain(true);
    }
    EXPECT_TRUE(fs::is_regular_file(mark)) << mayNotOpen;
    EXPECT_TRUE(Names("dokumente/.quarantaene").empty()) << mayNotOpen;
    const std::string withoutTime = log.substr(std::min<size_t>(log.size(), 20));  // "YYYY-MM-DD HH:MM:SS "
    EXPECT_EQ(withoutTime, mayNotOpen ? "error " + mark +
                                            " cannot be judged: it cannot be opened for writing: Permission denied; "
                                            "its host is taken for running, and what it left aside stays\n"
                                      : "");

    ASSERT_TRUE(running.GoOn()) << mayNotOpen;
    booked.insert(invoice.kennung);
    EXPECT_EQ(Archived(ReportedFolders()), booked) << mayNotOpen;
  }
}

// A dead host's mark is judged on NFS and by a host of another user of the office (who
// shares it through the data folder's group): the mark is removed and the archive of its
// booked document filed.
TEST_P(InterruptedBookingTest, ADeadHostsMarkIsJudgedOnNfsAndByAnotherUserOfTheOffice) {
  constexpr gid_t kOfficeGroup = 65534;
  struct Case {
    std::string what;
    bool onNfs;
    bool anotherUser;
  };
  std::set<std::string> booked;
  for (const Case& c : {Case{"on NFS", true, false}, Case{"by another user", false, true}}) {
    if (c.anotherUser && geteuid() != 0) GTEST_SKIP() << "only the superuser can start a host as another user";
    if (c.anotherUser) ShareOfficeWith(kOfficeGroup);
    test::Document invoice;
    HandOver(invoice);
    const pid_t host = BookKilledBeforeFiling();
    ASSERT_EQ(waitpid(host, nullptr, 0), host);
    ASSERT_EQ(Names("dokumente/.neu").size(), 2u) << c.what;  // its mark and its archive aside
    booked.insert(invoice.kennung);

    LockingTestHooks().asOnNfs = c.onNfs;
    const std::string log = c.anotherUser ? StartHostAgainAsAnotherUser(kOfficeGroup) : StartHostAgain(true);
    EXPECT_EQ(log.find(" error "), std::string::npos) << c.what << "\n" << log;
    EXPECT_EQ(Archived(ReportedFolders()), booked) << c.what;
    EXPECT_TRUE(Names("dokumente/.neu").empty()) << c.what;
    EXPECT_TRUE(Names("dokumente/.quarantaene").empty()) << c.what;
  }
}

// Everything a host writes in the archive under umask 077 (its folders, its mark, the
// numbering file and a booked document's files) is its user's alone in an office of one user
// (as setup makes it) and the group's too, read and write, in an office given to its group.
TEST_P(InterruptedBookingTest, WhatTheHostWritesInTheArchiveIsTheOfficesGroupsWhateverTheUmask) {
  struct UmaskHold {
    const mode_t before = umask(077);
    ~UmaskHold() { umask(before); }
  } hold;
  FilingTestHooks().withoutNoReplaceRename = true;  // filing makes the numbering file
  const std::string data = dir_.Path("data");
  // A group that is not the user's own where the test may give files to one.
  const gid_t officeGroup = geteuid() == 0 ? 65534 : getegid();
  struct Case {
    std::string what;
    bool shared;
    unsigned folder;
    unsigned file;
  };
  for (const Case& c :
       {Case{"an office of one user", false, 0700, 0600}, Case{"an office given to its group", true, 02770, 0660}}) {
    if (c.shared) {
      fs::remove_all(data + "/dokumente");
      ShareOfficeWith(officeGroup);
    }
    struct stat office;
    ASSERT_EQ(stat(data.c_str(), &office), 0);
    std::string error;
    const auto mark = RunningHostMark::Take(data, kComputer, error);
    ASSERT_TRUE(mark) << error;
    test::Document invoice;
    invoice.number.clear();
    HandOver(invoice);
    const std::string log = BookHere();
    ASSERT_NE(log.find("archived in " + data + "/dokumente/1/1"), std::string::npos) << log;

    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(data + "/dokumente")) {
      struct stat status;
      ASSERT_EQ(lstat(entry.path().c_str(), &status), 0);
      const std::string name = fs::relative(entry.path(), data).string();
      written.insert(name);
      EXPECT_EQ(status.st_mode & 07777, S_ISDIR(status.st_mode) ? c.folder : c.file) << c.what << ": " << name;
      EXPECT_EQ(status.st_gid, office.st_gid) << c.what << ": " << name;
    }
    for (const std::string& name : {std::string("dokumente/1/1/rechnung"), std::string("dokumente/.nummern"),
                                    "dokumente/.neu/" + std::string(kComputer) + "." + std::to_string(getpid()) + ".host"})
      EXPECT_TRUE(written.contains(name)) << c.what << ": " << name;
  }
}

// Two hosts starting at once both find the leftovers of dead hosts, a booked document's and
// an unbooked one's: the other host's whole start runs inside this one's first step that
// moves or removes one. What one host moved or removed the other finds gone, which is no
// error: the booked one is filed once and logged by both (the second says another host filed
// it), the unbooked one removed once and logged by the host that removed it only.
TEST_P(InterruptedBookingTest, TwoHostsStartingAtOnceFinishEachLeftoverOnce) {
  test::Document unbooked;
  HandOver(unbooked);
  EXPECT_FALSE(BookKilledAt(2, false));  // killed once its archive is aside, before recording
  test::Document invoice;
  HandOver(invoice);
  const pid_t host = BookKilledBeforeFiling();
  ASSERT_EQ(waitpid(host, nullptr, 0), host);

  const std::unique_ptr<DbSession> other = Connect();
  ASSERT_TRUE(other);
  std::ostringstream otherText;
  HostLog otherLog(otherText);
  bool otherStarted = false;
  const auto otherStarts = [&] {
    if (std::exchange(otherStarted, true)) return;
    FinishArchivesOfEndedHosts(dir_.Path("data"), kComputer, *other, otherLog);
  };
  FilingTestHooks().beforeRename = otherStarts;
  FilingTestHooks().beforeRemoval = otherStarts;
  const std::string log = StartHostAgain();
  EXPECT_TRUE(otherStarted);
  const std::string both = log + otherText.str();
  EXPECT_NE(both.find("order 1: archive of booked hand-over " + invoice.kennung + " filed by another host"),
            std::string::npos)
      << both;
  EXPECT_NE(both.find("order 1: archive of booked hand-over " + invoice.kennung + " filed in "), std::string::npos)
      << both;
  const std::string removal = "archive of an unbooked document removed: ";
  const size_t removed = both.find(removal);
  EXPECT_NE(removed, std::string::npos) << both;
  EXPECT_EQ(both.find(removal, removed + 1), std::string::npos) << both;
  EXPECT_NE(both.find(unbooked.kennung, removed), std::string::npos) << both;
  EXPECT_EQ(otherText.str().find(" error "), std::string::npos) << otherText.str();
  EXPECT_FALSE(IsRecorded(unbooked.kennung));
  EXPECT_EQ(ArchiveFolders(), std::vector<std::string>{"1"});
  EXPECT_EQ(Archived(ReportedFolders()), std::set<std::string>{invoice.kennung});
  EXPECT_TRUE(Names("dokumente/.neu").empty());
}

// Another process holding the lock of this host's mark (a host of a computer of the same
// name, say) or the numbering lock is waited for a minute at most on the kernel's clock;
// then the host goes on without its mark, or leaves the archives aside, and says why. Once
// the lock is free the next start files every archive, each once.
TEST_P(InterruptedBookingTest, ALockHeldByAnotherProcessIsWaitedForAMinuteAtMost) {
  ManualClock clock;
  SetClock(&clock);
  FilingTestHooks().withoutNoReplaceRename = true;  // numbering takes the lock
  const std::string data = dir_.Path("data");
  test::Document killed;
  HandOver(killed);
  const pid_t host = BookKilledBeforeFiling();
  ASSERT_EQ(waitpid(host, nullptr, 0), host);

  {
    const std::string mark = data + "/dokumente/.neu/" + kComputer + "." + std::to_string(getpid()) + ".host";
    const test::LockHolder other(mark);
    const uint64_t start = clock.NowMs();
    std::string error;
    EXPECT_FALSE(RunningHostMark::Take(data, kComputer, error));
    EXPECT_EQ(clock.NowMs() - start, kLockWaitMs);
    EXPECT_EQ(error, "the host cannot mark itself running: " + mark + " is locked by process " +
                         std::to_string(other.Pid()) + ", which did not release it within 60 s");
    fs::remove(mark);  // it goes with the other process, as a host's mark does
  }

  test::Document booked;
  {
    const test::LockHolder other(data + "/dokumente/.nummern");
    const std::string locked = data + "/dokumente/.nummern is locked by process " + std::to_string(other.Pid()) +
                               ", which did not release it within 60 s";
    uint64_t start = clock.NowMs();
    const std::string log = StartHostAgain(true);
    EXPECT_EQ(clock.NowMs() - start, kLockWaitMs);
    EXPECT_NE(log.find(" stays: " + locked), std::string::npos) << log;

    HandOver(booked);
    start = clock.NowMs();
    const std::string booking = BookHere();
    EXPECT_EQ(clock.NowMs() - start, kLockWaitMs);
    EXPECT_NE(booking.find("buchung.PC01 booked, but its archive stays in "), std::string::npos) << booking;
    EXPECT_NE(booking.find(locked), std::string::npos) << booking;
    EXPECT_TRUE(IsRecorded(killed.kennung));
    EXPECT_TRUE(IsRecorded(booked.kennung));
    EXPECT_TRUE(ArchiveFolders().empty());
  }

  StartHostAgain();
  EXPECT_EQ(Archived(ReportedFolders()), (std::set<std::string>{killed.kennung, booked.kennung}));
  EXPECT_TRUE(Names("dokumente/.neu").empty());
}

// No folder the host makes in the archive is reached through a symbolic link: with the
// quarantine, an order's folder or the folder aside a link to a folder outside the office,
// nothing goes there, and the log says which link was refused.
TEST_P(InterruptedBookingTest, AFolderOfTheArchiveThatIsALinkIsNeverFollowed) {
  const std::string archive = dir_.Path("data/dokumente/");
  const std::string outside = dir_.Path("outside");
  fs::create_directories(archive + ".neu");
  fs::create_directory(outside);
  const auto refused = [&](const std::string& folder) {
    return "cannot create " + archive + folder + ": a symbolic link lies there, which the host does not follow";
  };

  // The quarantine: a leftover that is a file stays aside.
  fs::create_directory_symlink(outside, archive + ".quarantaene");
  const std::string file = archive + ".neu/" + kComputer + ".4000000.1." + test::NewKennung() + ".Datei1";
  test::WriteBytes(file, "");
  const std::string log = StartHostAgain(true);
  EXPECT_NE(log.find(file + " is not filed: it is a file, not a folder; it stays: " + refused(".quarantaene")),
            std::string::npos)
      << log;
  EXPECT_TRUE(fs::exists(file));
  fs::remove(file);

  // An order's folder: the document is booked, its archive stays aside.
  fs::create_directory_symlink(outside, archive + "1");
  test::Document invoice;
  HandOver(invoice);
  const std::string booked = BookHere();
  EXPECT_NE(booked.find("booked, but its archive stays in "), std::string::npos) << booked;
  EXPECT_NE(booked.find(refused("1")), std::string::npos) << booked;
  EXPECT_TRUE(IsRecorded(invoice.kennung));

  // The folder aside: the document is refused, and the host cannot mark itself running.
  fs::remove_all(archive + ".neu");
  fs::create_directory_symlink(outside, archive + ".neu");
  test::Document unbooked;
  HandOver(unbooked);
  const std::string refusal = BookHere();
  EXPECT_NE(refusal.find("buchung.PC01 not booked: " + refused(".neu")), std::string::npos) << refusal;
  EXPECT_FALSE(IsRecorded(unbooked.kennung));
  std::string error;
  EXPECT_FALSE(RunningHostMark::Take(dir_.Path("data"), kComputer, error));
  EXPECT_EQ(error, "the host cannot mark itself running: " + refused(".neu"));

  EXPECT_TRUE(fs::is_empty(outside));
}

// The release before the archive's name was recorded with the hand-over left the same
// folders aside: after the upgrade a booked hand-over's leftover is filed in its order, as
// that release would have; a second leftover of the same hand-over is set aside.
TEST_P(InterruptedBookingTest, ALeftoverOfTheReleaseBeforeTheUpgradeIsFiledInItsOrder) {
  const std::string key = GetParam() == test::BackEnd::Postgres ? "BIGINT" : "INTEGER";
  for (const std::string& sql : {std::string("DROP TABLE QVUebergabe"),
                                 "CREATE TABLE QVUebergabe (ID " + key + " PRIMARY KEY, Kennung TEXT NOT NULL UNIQUE)"})
    ASSERT_TRUE(db_->Execute(sql)) << sql;
  const std::string kennung = test::NewKennung();
  ASSERT_TRUE(db_->Execute("INSERT INTO QVUebergabe (ID, Kennung) VALUES (1, ?)", {kennung}));
  const std::string aside = dir_.Path("data/dokumente/.neu/");
  const std::string prefix = std::string(kComputer) + ".4000000.1." + kennung + ".";
  for (const std::string& name : {prefix + "a1b2c3", prefix + "d4e5f6"}) {
    fs::create_directories(aside + name);
    test::WriteBytes(aside + name + "/rechnung", test::ExchangeLine({"Rechnung", kennung}));
  }
  std::vector<std::string> upgraded;
  std::string error;
  ASSERT_TRUE(UpgradeOffice(*db_, upgraded, error)) << error;

  const std::string log = StartHostAgain(true);
  EXPECT_EQ(Archived(ReportedFolders()), std::set<std::string>{kennung});
  EXPECT_NE(log.find("order 1: archive of booked hand-over " + kennung + " filed in " +
                     dir_.Path("data/dokumente/1/1")),
            std::string::npos)
      << log;
  const std::string filed = test::QueryText(*db_, "SELECT Archiv FROM QVUebergabe WHERE Kennung = ?", {kennung});
  EXPECT_TRUE(filed == prefix + "a1b2c3" || filed == prefix + "d4e5f6") << filed;
  EXPECT_EQ(Names("dokumente/.quarantaene").size(), 1u);
  EXPECT_TRUE(Names("dokumente/.neu").empty());
}

QV_INSTANTIATE_FOR_BACK_ENDS(InterruptedBookingTest);

}  // namespace
}  // namespace qv
