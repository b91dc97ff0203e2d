#pragma once
// A fixture office database whose session is the process's one for the test, seen
// through a session that records every statement text, and the test's message sinks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "data/DataSource.h"
#include "platform/db/tests/BackEnds.h"

namespace qv::test {

// Passes every call to the real session and keeps the statement texts that reach it.
class RecordingSession : public DbSession {
 public:
  explicit RecordingSession(DbSession& inner) : inner_(inner) {}

  std::optional<DbResult> Execute(std::string_view sql, const DbParams& params) override {
    statements.emplace_back(sql);
    return Forward([&] { return inner_.Execute(sql, params); });
  }
  std::optional<int64_t> InsertReturningId(std::string_view sql, const DbParams& params) override {
    statements.emplace_back(sql);
    return Forward([&] { return inner_.InsertReturningId(sql, params); });
  }
  bool HasColumn(std::string_view table, std::string_view column) override {
    return Forward([&] { return inner_.HasColumn(table, column); });
  }
  std::string QuoteName(std::string_view name) const override { return inner_.QuoteName(name); }
  std::string FirstRowOnly(std::string_view sql) const override { return inner_.FirstRowOnly(sql); }
  std::string LikeIgnoringCase(std::string_view expression) const override {
    return inner_.LikeIgnoringCase(expression);
  }
  std::string OrderNullsFirst(std::string_view keys) const override { return inner_.OrderNullsFirst(keys); }
  bool Begin() override { return Forward([&] { return inner_.Begin(); }); }
  bool Commit() override { return Forward([&] { return inner_.Commit(); }); }
  bool Rollback() override { return Forward([&] { return inner_.Rollback(); }); }

  std::vector<std::string> statements;
  // Run before and after every call that reaches the database, for tests that end the
  // process there.
  std::function<void()> beforeCall, afterCall;

 private:
  template <class Call>
  std::invoke_result_t<Call> Forward(Call call) {
    if (beforeCall) beforeCall();
    auto result = call();
    errors_ = inner_.Errors();
    if (afterCall) afterCall();
    return result;
  }

  DbSession& inner_;
};

class CursorTest : public PipeTest {
 protected:
  virtual BackEnd DatabaseBackEnd() const { return BackEnd::Sqlite; }

  void SetUp() override {
    PipeTest::SetUp();
    if (DatabaseBackEnd() == BackEnd::Postgres) {
      QV_REQUIRE_PG_CLUSTER();
      real = PgCluster::Get()->Connect(PgCluster::Get()->CreateOfficeDatabase());
    } else {
      path = folder.Path("office.db");
      CreateOfficeDatabase(path);
      real = OpenSession(path);
    }
    ASSERT_TRUE(real);
    recording = std::make_unique<RecordingSession>(*real);
    SetDbSessionForTests(recording.get());
  }
  void TearDown() override {
    SetDbSessionForTests(nullptr);
    PipeTest::TearDown();
  }

  // The texts of the errors the box sink was given.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) texts.emplace_back(packet.text);
    return texts;
  }

  TempDir folder;
  std::string path;
  std::unique_ptr<DbSession> real;
  std::unique_ptr<RecordingSession> recording;
};

// The same on the back end of the test's parameter.
class BackEndCursorTest : public CursorTest, public testing::WithParamInterface<BackEnd> {
 protected:
  BackEnd DatabaseBackEnd() const override { return GetParam(); }
};

}  // namespace qv::test
