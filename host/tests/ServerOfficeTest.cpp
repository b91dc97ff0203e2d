// An office whose database lies on a PostgreSQL server: `quovel setup --postgres` and
// `quovel run` book a final invoice exactly as the embedded database does.

#include <sys/prctl.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "host/tests/HostFixture.h"
#include "host/tests/SpawnedProcess.h"
#include "platform/db/DataLink.h"
#include "platform/db/tests/BackEnds.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv {
namespace {

using test::BackEnd;
using test::SpawnedProcess;
using Rows = std::vector<std::vector<std::string>>;

// Checks that an office set up on a PostgreSQL server books a final invoice with exactly the same
// rows as the embedded SQLite database, and that a server reached through its own socket folder
// and port is found again from the data link. Each test spawns the quovel program as child
// processes and talks to them through their output, their input and a command file in the started
// program's folder. The fixture points the runtime directory and TMPDIR into a temporary folder
// and fixes the computer name. SetUp and TearDown bound each test's run time and reap every
// descendant process.
class ServerOfficeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Cancelled in TearDown; if a spawned process hangs, the alarm signal ends the test run
    // instead of leaving it waiting forever.
    alarm(60);
    // Makes the test process the parent of orphaned descendants, such as the program the host
    // starts, so TearDown can reap them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::filesystem::create_directory(dir_.Path("tmp"));
  }
  void TearDown() override {
    // WNOHANG reaps every child that has already exited and stops at the first that has not, so
    // TearDown never blocks.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    alarm(0);
  }

  // Sets up the demo office on the back end, books a final invoice through the test
  // module and gives the invoice and booking rows as value texts.
  Rows BookFinalInvoice(BackEnd backEnd) {
    // Each back end gets its own folder, since setup refuses a folder that already holds an office
    // database or data link.
    const std::string data = dir_.Path(backEnd == BackEnd::Sqlite ? "embedded" : "server");
    std::vector<std::string> setup = {QV_QUOVEL_PROGRAM, "setup", "--data", data, "--demo"};
    std::string database;
    if (backEnd == BackEnd::Postgres) {
      // A fresh empty database per run keeps rows from an earlier run out of the comparison.
      database = test::PgCluster::Get()->CreateEmptyDatabase();
      setup.insert(setup.end(), {"--postgres", test::PgCluster::Get()->ConnectionString(database)});
    }
    EXPECT_EQ(SpawnedProcess(setup).Wait(), 0);

    SpawnedProcess host({QV_QUOVEL_PROGRAM, "run", "--data", data, "--order", "1001", "--program", QV_TEST_MODULE});
    std::smatch match;
    const std::string started = host.WaitFor(SpawnedProcess::Out, "program pid=");
    const bool found = std::regex_search(started, match, std::regex(R"(program pid=(\d+) started: \S+ in (\S+))"));
    EXPECT_TRUE(found) << started;
    // Without a match there is no pid to wait for, so empty rows are returned and the final
    // comparison fails.
    if (!found) return {};
    const std::string pid = match[1], folder = match[2];
    // The command is written only after this output appears.
    EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "pid=" + pid + " post 1585"), "");
    // The file name ends in PC01 because the fixture sets QV_COMPUTERNAME to PC01.
    const int fd = open((folder + "/commands.PC01").c_str(), O_WRONLY | O_CLOEXEC);
    const std::string command = "handover 0 RECHNR=2024020 BUCHUNG=1,2000.00EUR BUCHUNG=-7,25.00EUR BUCHUNG=-1,380.00EUR\n";
    EXPECT_EQ(write(fd, command.data(), command.size()), static_cast<ssize_t>(command.size()));
    close(fd);
    EXPECT_NE(host.WaitFor(SpawnedProcess::Err, "testmodule[" + pid + "] booked"), "");
    // The program is killed only after it reports the booking, and then the host is told to quit.
    kill(std::stoi(pid), SIGKILL);
    host.Write("quit");

    std::unique_ptr<DbSession> db = backEnd == BackEnd::Sqlite ? std::unique_ptr<DbSession>(test::OpenSession(data + "/office.db"))
                                                               : test::PgCluster::Get()->Connect(database);
    Rows rows;
    // Each query's rows are followed by a "--" row, so rows that shifted from one table to another
    // cannot compare equal.
    for (const char* sql : {"SELECT * FROM QVRechnung ORDER BY ID", "SELECT * FROM QVBuchung ORDER BY ID",
                            "SELECT ID, \"#Auftrag\", \"#Vorgangsart\", Datum, Ende FROM QVVorgang WHERE ID IN "
                            "(SELECT \"#Vorgang\" FROM QVRechnung) ORDER BY ID"}) {
      const auto result = db->Execute(sql);
      EXPECT_TRUE(result) << sql;
      // A failed query adds only its separator row.
      if (result) rows.insert(rows.end(), result->rows.begin(), result->rows.end());
      rows.push_back({"--"});
    }
    return rows;
  }

  // Declared before the environment members, which are built in declaration order and call
  // dir_.Path.
  test::TempDir dir_;
  test::ScopedEnv runtime_{"QV_RUNTIME_DIR", dir_.Path("run")};
  test::ScopedEnv computer_{"QV_COMPUTERNAME", "PC01"};
  test::ScopedEnv temp_{"TMPDIR", dir_.Path("tmp")};
};

TEST_F(ServerOfficeTest, SetupPostgresThenRunBooksAFinalInvoiceExactlyAsOnSqlite) {
  QV_REQUIRE_PG_CLUSTER();
  const Rows embedded = BookFinalInvoice(BackEnd::Sqlite);
  const Rows server = BookFinalInvoice(BackEnd::Postgres);
  // The three separator rows give a size of 3 even when every query returns nothing, so more than
  // 5 proves that real rows were booked.
  EXPECT_GT(embedded.size(), 5u);
  EXPECT_EQ(server, embedded);
}

// A server reached through a socket folder and a port of its own: setup writes both into
// the data link, and the host finds the server by them again.
TEST_F(ServerOfficeTest, SetupWithASocketFolderAndAPortThenReportWorks) {
  QV_REQUIRE_PG_CLUSTER();
  const std::string sockets = dir_.Path("sockets");
  std::filesystem::create_directory(sockets);
  // The client looks for a socket named after the port, so this link makes port 55433 in the
  // sockets folder reach the cluster's own socket.
  std::filesystem::create_symlink(test::PgCluster::Get()->SocketFolder() + "/.s.PGSQL.5432", sockets + "/.s.PGSQL.55433");
  const std::string database = test::PgCluster::Get()->CreateEmptyDatabase();
  const std::string data = dir_.Path("office");
  ASSERT_EQ(SpawnedProcess({QV_QUOVEL_PROGRAM, "setup", "--data", data, "--demo", "--postgres",
                            "host=" + sockets + " port=55433 dbname=" + database + " user=" + test::PgCluster::kUser})
                .Wait(),
            0);
  const auto link = ReadDataLink(data + "/quovel.udl");
  ASSERT_TRUE(link);
  // The data link stores the socket folder and the port joined by a colon.
  EXPECT_EQ(link->dataSource, sockets + ":55433");
  // The report gets no connection string; it must find the server through the data link alone.
  SpawnedProcess report({QV_QUOVEL_PROGRAM, "report", "--data", data, "--order", "1001"});
  EXPECT_NE(report.WaitFor(SpawnedProcess::Out, "order 1001 (QVAuftrag id 1)"), "");
  EXPECT_EQ(report.Wait(), 0);
}

}  // namespace
}  // namespace qv
