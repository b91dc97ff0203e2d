#pragma once
// The private PostgreSQL server of the tests (PgServer.h). Under ctest one server
// serves the whole run: the fixture test "PgClusterStart" starts it and publishes it in
// the file named by $QV_PG_CLUSTER, "PgClusterStop" stops it (platform/db/CMakeLists.txt).
// A test program run on its own starts one for itself on first use and stops it at
// exit. Each test gets a fresh database copied from the template that holds the office
// schema; a program drops the databases it made when it ends. Without the server's
// programs the tests that need it skip with the reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/tests/PgServer.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

class PgCluster {
 public:
  // The cluster; null when it cannot run here (see Why()).
  static PgCluster* Get() {
    static PgCluster cluster;
    return cluster.running_ ? &cluster : nullptr;
  }
  static const std::string& Why() {
    Get();
    return why_;
  }

  ~PgCluster() {
    // A death test's child process ends through here too: only the starter cleans up.
    if (getpid() != owner_ || !running_) return;
    if (ownServer_) {
      pg_server::Stop(root_);
      return;
    }
    std::vector<DbError> errors;
    if (auto admin = pg_server::Connect(root_, "postgres", errors))
      for (const std::string& name : databases_) admin->Execute("DROP DATABASE " + name + " WITH (FORCE)");
  }

  const std::string& SocketFolder() const { return root_; }
  static constexpr const char* kUser = pg_server::kUser;
  static constexpr const char* kPasswordUser = pg_server::kPasswordUser;
  static constexpr std::string_view kPassword = pg_server::kPassword;

  PgConnectionKeys Keys(const std::string& database) const {
    return {{"host", root_}, {"dbname", database}, {"user", kUser}};
  }
  std::string ConnectionString(const std::string& database) const {
    return "host=" + root_ + " dbname=" + database + " user=" + kUser;
  }

  // A new database with the office schema.
  std::string CreateOfficeDatabase() {
    return CreateDatabase("office", std::string(pg_server::kTemplate) + " STRATEGY FILE_COPY");
  }
  // A new empty database.
  std::string CreateEmptyDatabase() { return CreateDatabase("empty", "template0"); }

  std::unique_ptr<PgSession> Connect(const std::string& database) const {
    std::vector<DbError> errors;
    auto session = pg_server::Connect(root_, database, errors);
    EXPECT_TRUE(session) << (errors.empty() ? "" : errors[0].message);
    return session;
  }

 private:
  PgCluster() {
    if (const char* published = std::getenv("QV_PG_CLUSTER")) {
      Attach(published);
      return;
    }
    // The server's script lies beside the embedded database's: office.pg.sql.
    std::string schemaPath = QV_OFFICE_SCHEMA;
    schemaPath.replace(schemaPath.size() - 4, 4, ".pg.sql");
    if (auto folder = pg_server::Start(ReadBytes(schemaPath), why_)) {
      root_ = *folder;
      running_ = ownServer_ = true;
    }
  }

  // The server the ctest fixture published: "socket <folder>" or "skip <reason>".
  void Attach(const std::string& file) {
    std::ifstream in(file);
    std::string word;
    in >> word >> std::ws;
    std::getline(in, word == "socket" ? root_ : why_);
    running_ = word == "socket";
    if (word != "socket" && word != "skip") why_ = "the test server's file " + file + " is missing (run PgClusterStart)";
  }

  // A database under a name no other test process uses.
  std::string CreateDatabase(const std::string& prefix, const std::string& source) {
    const std::string name = prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(databases_.size() + 1);
    auto admin = Connect("postgres");
    EXPECT_TRUE(admin && admin->Execute("CREATE DATABASE " + name + " TEMPLATE " + source))
        << (admin && !admin->Errors().empty() ? admin->Errors()[0].message : "");
    databases_.push_back(name);
    return name;
  }

  inline static std::string why_;
  std::string root_;
  bool running_ = false;
  bool ownServer_ = false;  // started by this program, not the ctest fixture's
  pid_t owner_ = getpid();
  std::vector<std::string> databases_;
};

// Skips the test when no cluster can run here.
#define QV_REQUIRE_PG_CLUSTER()                                                           \
  if (::qv::test::PgCluster::Get() == nullptr) GTEST_SKIP() << ::qv::test::PgCluster::Why()

}  // namespace qv::test
