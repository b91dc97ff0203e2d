#pragma once
// A fixture office database whose session is the process's one for the test, seen
// through a session that records every statement text, and the test's message sinks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "data/DataSource.h"
#include "platform/db/tests/TestDatabase.h"

namespace qv::test {

// Passes every call to the real session and keeps the statement texts that reach it.
class RecordingSession : public DbSession {
 public:
  explicit RecordingSession(DbSession& inner) : inner_(inner) {}

  std::optional<DbResult> Execute(std::string_view sql, const DbParams& params) override {
    statements.emplace_back(sql);
    return Keep(inner_.Execute(sql, params));
  }
  std::optional<int64_t> InsertReturningId(std::string_view sql, const DbParams& params) override {
    statements.emplace_back(sql);
    return Keep(inner_.InsertReturningId(sql, params));
  }
  bool HasColumn(std::string_view table, std::string_view column) override {
    return Keep(inner_.HasColumn(table, column));
  }
  std::string QuoteName(std::string_view name) const override { return inner_.QuoteName(name); }
  std::string FirstRowOnly(std::string_view sql) const override { return inner_.FirstRowOnly(sql); }
  std::string LikeIgnoringCase(std::string_view expression) const override {
    return inner_.LikeIgnoringCase(expression);
  }
  bool Begin() override { return Keep(inner_.Begin()); }
  bool Commit() override { return Keep(inner_.Commit()); }
  bool Rollback() override { return Keep(inner_.Rollback()); }

  std::vector<std::string> statements;

 private:
  template <class T>
  T Keep(T result) {
    errors_ = inner_.Errors();
    return result;
  }

  DbSession& inner_;
};

class CursorTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    path = folder.Path("office.db");
    CreateOfficeDatabase(path);
    real = OpenSession(path);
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
  std::unique_ptr<SqliteSession> real;
  std::unique_ptr<RecordingSession> recording;
};

}  // namespace qv::test
