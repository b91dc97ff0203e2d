#pragma once
// A session for tests that passes every call to a real one and keeps the statement texts
// that reach it; hooks around the calls and busy Begins let a test end or hold up a save.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/db/DbSession.h"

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
  bool Begin() override {
    if (busyBegins > 0) {
      --busyBegins;
      errors_ = {{"test", "5", DbErrorCategory::Busy, "database is locked"}};
      return false;
    }
    return Forward([&] { return inner_.Begin(); });
  }
  bool Commit() override { return Forward([&] { return inner_.Commit(); }); }
  bool Rollback() override { return Forward([&] { return inner_.Rollback(); }); }

  std::vector<std::string> statements;
  // Run before and after every call that reaches the database, for tests that end the
  // process there.
  std::function<void()> beforeCall, afterCall;
  // The next so many Begins fail as busy without reaching the database.
  int busyBegins = 0;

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

}  // namespace qv::test
