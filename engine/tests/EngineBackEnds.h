#pragma once
// The engine's fixture on the back end of the test's parameter: on PostgreSQL the
// process's session is a fresh office database on the private server in place of the
// fixture file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tests/EngineTestSupport.h"
#include "platform/db/tests/BackEnds.h"

namespace qv::test {

class BackEndEngineTest : public EngineTest, public testing::WithParamInterface<BackEnd> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (GetParam() == BackEnd::Sqlite) {
      db = real.get();
      return;
    }
    QV_REQUIRE_PG_CLUSTER();
    serverDatabase = PgCluster::Get()->CreateOfficeDatabase();
    server = PgCluster::Get()->Connect(serverDatabase);
    ASSERT_TRUE(server);
    db = server.get();
    recording = std::make_unique<RecordingSession>(*server);
    SetDbSessionForTests(recording.get());
  }

  // A statement on the test's database; rows inserted with ids of their own move the
  // server's id counters past them.
  void RunOnBackEnd(std::string_view sql) {
    ASSERT_TRUE(db->Execute(sql)) << sql << ": " << db->Errors().front().message;
    if (GetParam() == BackEnd::Postgres) {
      ASSERT_TRUE(db->Execute("SELECT qv_sync_ids()"));
    }
  }

  std::vector<std::vector<std::string>> Rows(std::string_view sql) {
    const auto result = db->Execute(sql);
    EXPECT_TRUE(result) << sql << ": " << (db->Errors().empty() ? "" : db->Errors()[0].message);
    return result ? result->rows : std::vector<std::vector<std::string>>{};
  }

  // Another connection to the test's database, for a process of its own.
  std::unique_ptr<DbSession> ConnectAgain() const {
    if (GetParam() == BackEnd::Postgres) return PgCluster::Get()->Connect(serverDatabase);
    return OpenSession(path);
  }

  std::string serverDatabase;
  std::unique_ptr<PgSession> server;
  DbSession* db = nullptr;  // the test's database, not recorded
};

}  // namespace qv::test
