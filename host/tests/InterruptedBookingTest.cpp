// A host killed while it books a document, at each of its steps: before and after each call
// that reaches the office database (the archive is written aside before the first and filed
// after the commit), and after the booking, before the release. Then a host starts again.
// At no moment does an order's archive hold a document that is not booked; once the host
// has started again every booked document has its archive, nothing stays aside, and
// `quovel report` lists exactly the booked documents.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "host/DocumentBooking.h"
#include "host/Report.h"
#include "host/tests/HostFixture.h"
#include "platform/db/tests/BackEnds.h"
#include "platform/db/tests/RecordingSession.h"

namespace qv {
namespace {

using namespace qv::literals;
namespace fs = std::filesystem;

constexpr char kComputer[] = "PC01";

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
      HandedOverDocument document{dir_.Path("program"), kComputer, dir_.Path("data")};
      std::string refusal;
      _exit(BookHandedOverDocument(document, counting, log, refusal) ? 1 : 3);
    }
    int status = -1;
    EXPECT_EQ(waitpid(host, &status, 0), host);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 1)) << status;
    return WIFEXITED(status);
  }

  // The host started again finishes what the killed one left aside.
  void StartHostAgain() {
    std::ostringstream logText;
    HostLog log(logText);
    FinishArchivesOfEndedHosts(dir_.Path("data"), kComputer, *db_, log);
    EXPECT_EQ(logText.str().find(" error "), std::string::npos) << logText.str();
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

QV_INSTANTIATE_FOR_BACK_ENDS(InterruptedBookingTest);

}  // namespace
}  // namespace qv
