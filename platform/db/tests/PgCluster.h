#pragma once
// A private PostgreSQL server for the tests of one program: started on first use in a
// temporary folder (initdb there, its Unix socket there, no TCP port), as the
// unprivileged user "nobody" when the tests run as root, and stopped at exit. Each test
// gets a fresh database copied from a template that holds the office schema. Without
// the server's programs the tests that need it skip.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/PgSession.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

class PgCluster {
 public:
  // The cluster, started on the first call; null when it cannot run here (see Why()).
  static PgCluster* Get() {
    static PgCluster cluster;
    return cluster.running_ ? &cluster : nullptr;
  }
  static const std::string& Why() {
    Get();
    return why_;
  }

  ~PgCluster() {
    // A death test's child process ends through here too: only the starter stops it.
    if (getpid() != owner_) return;
    if (running_) Run(binDir_ + "/pg_ctl stop -m immediate -s -D " + dataDir_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  const std::string& SocketFolder() const { return root_; }
  static constexpr const char* kUser = "qvtest";
  // The role that must log in with a password, and its password.
  static constexpr const char* kPasswordUser = "qvpassword";
  static constexpr std::string_view kPassword = "Geheim-4711!";

  PgConnectionKeys Keys(const std::string& database) const {
    return {{"host", root_}, {"dbname", database}, {"user", kUser}};
  }
  std::string ConnectionString(const std::string& database) const {
    return "host=" + root_ + " dbname=" + database + " user=" + kUser;
  }

  // A new database with the office schema, under a name not used before.
  std::string CreateOfficeDatabase() {
    const std::string name = "office" + std::to_string(++databases_);
    auto admin = Connect("postgres");
    EXPECT_TRUE(admin && admin->Execute("CREATE DATABASE " + name + " TEMPLATE office_template STRATEGY FILE_COPY"))
        << (admin && !admin->Errors().empty() ? admin->Errors()[0].message : "");
    return name;
  }

  // A new empty database.
  std::string CreateEmptyDatabase() {
    const std::string name = "empty" + std::to_string(++databases_);
    auto admin = Connect("postgres");
    EXPECT_TRUE(admin && admin->Execute("CREATE DATABASE " + name + " TEMPLATE template0"));
    return name;
  }

  std::unique_ptr<PgSession> Connect(const std::string& database) const {
    std::vector<DbError> errors;
    auto session = PgSession::Connect(Keys(database), errors);
    EXPECT_TRUE(session) << (errors.empty() ? "" : errors[0].message);
    return session;
  }

 private:
  PgCluster() {
    binDir_ = FindBinaries();
    if (binDir_.empty()) {
      why_ = "the PostgreSQL server programs (initdb, pg_ctl) are not installed";
      return;
    }
    char pattern[] = "/tmp/qvpg-XXXXXX";
    if (!mkdtemp(pattern)) {
      why_ = "no temporary folder";
      return;
    }
    root_ = pattern;
    dataDir_ = root_ + "/data";
    if (geteuid() == 0) {
      // The server refuses to run as root.
      if (!Run("chown nobody " + root_)) {
        why_ = "cannot hand the cluster folder to the user nobody";
        return;
      }
      asUser_ = "runuser -u nobody -- ";
    }
    if (!Run(binDir_ + "/initdb -A trust -E UTF8 --locale=C -U " + std::string(kUser) + " -D " + dataDir_)) {
      why_ = "initdb failed";
      return;
    }
    // Only the role with a password must give it: the tests of stored passwords.
    std::ofstream(dataDir_ + "/pg_hba.conf") << "local all qvpassword scram-sha-256\nlocal all all trust\n";
    const std::string options = "-c listen_addresses='' -k " + root_ +
                                " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    if (!Run(binDir_ + "/pg_ctl start -w -s -l " + root_ + "/server.log -D " + dataDir_ + " -o \"" + options + "\"")) {
      why_ = "the server did not start (see " + root_ + "/server.log)";
      return;
    }
    running_ = true;
    auto admin = Connect("postgres");
    // The server's script lies beside the embedded database's: office.pg.sql.
    std::string schemaPath = QV_OFFICE_SCHEMA;
    schemaPath.replace(schemaPath.size() - 4, 4, ".pg.sql");
    const std::string script = ReadBytes(schemaPath);
    if (!admin || !admin->Execute("CREATE DATABASE office_template") ||
        !admin->Execute("CREATE ROLE qvpassword LOGIN SUPERUSER PASSWORD '" + std::string(kPassword) + "'") ||
        !Connect("office_template")->RunScript(script)) {
      why_ = "the office schema could not be created";
      running_ = false;
    }
  }

  static std::string FindBinaries() {
    if (const char* dir = std::getenv("QV_PG_BINDIR")) return dir;
    std::error_code ignored;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored))
      if (std::filesystem::exists(entry.path() / "bin/initdb")) found.push_back(entry.path() / "bin");
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());
    return found.back().string();
  }

  bool Run(const std::string& command) const {
    const std::string line = asUser_ + command + " >>" + (root_.empty() ? "/dev/null" : root_ + "/setup.log") + " 2>&1";
    return std::system(line.c_str()) == 0;
  }

  inline static std::string why_;
  std::string binDir_, root_, dataDir_, asUser_;
  bool running_ = false;
  pid_t owner_ = getpid();
  int databases_ = 0;
};

// Skips the test when no cluster can run here.
#define QV_REQUIRE_PG_CLUSTER()                                                           \
  if (::qv::test::PgCluster::Get() == nullptr) GTEST_SKIP() << ::qv::test::PgCluster::Why()

}  // namespace qv::test
