#pragma once
// The PostgreSQL back end of DbSession: an office database on a server that several
// workstations share. The database is UTF-8; texts cross the boundary converted from
// and to code page 1252, values come back in the fixed forms of DbValueText.h.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/DbSession.h"

struct pg_conn;

namespace qv {

// libpq connection keywords with their values (UTF-8).
using PgConnectionKeys = std::vector<std::pair<std::string, std::string>>;

class PgSession final : public DbSession {
 public:
  // Connects with the keywords; null when the server cannot be reached or refuses,
  // with `errors` telling why.
  static std::unique_ptr<PgSession> Connect(const PgConnectionKeys& keys, std::vector<DbError>& errors);
  // The keywords of a libpq connection string ("host=... dbname=..." or a URI) that it
  // sets; nullopt when it is malformed.
  static std::optional<PgConnectionKeys> ParseConnectionString(std::string_view connectionString);
  // Connects with a libpq connection string.
  static std::unique_ptr<PgSession> Connect(std::string_view connectionString, std::vector<DbError>& errors);

  ~PgSession() override;
  PgSession(const PgSession&) = delete;
  PgSession& operator=(const PgSession&) = delete;

  // Runs an SQL script (UTF-8, any number of statements, no parameters): the setup
  // of the host and of test fixtures.
  bool RunScript(std::string_view utf8Script);

  std::optional<DbResult> Execute(std::string_view sql, const DbParams& params = {}) override;
  std::optional<int64_t> InsertReturningId(std::string_view sql, const DbParams& params = {}) override;
  bool HasColumn(std::string_view table, std::string_view column) override;
  std::string QuoteName(std::string_view name) const override;
  std::string FirstRowOnly(std::string_view sql) const override;
  std::string LikeIgnoringCase(std::string_view expression) const override;
  std::string OrderNullsFirst(std::string_view keys) const override;
  bool Begin() override;
  bool Commit() override;
  bool Rollback() override;

 private:
  explicit PgSession(pg_conn* connection) : connection_(connection) {}
  bool SetUp();

  pg_conn* connection_;
  std::map<std::string, std::string> keyColumns_;  // primary key column by table, as the INSERT spells it
};

// The SQL with each "?" placeholder outside quotes and comments numbered "$1", "$2",
// ...; `count` receives their number.
std::string NumberPlaceholders(std::string_view sql, int& count);

}  // namespace qv
