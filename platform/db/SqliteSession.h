#pragma once
// The SQLite back end of DbSession: the embedded office database file.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/DbSession.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class SqliteSession final : public DbSession {
 public:
  // Opens an existing database file (path in 1252) for reading and writing, with
  // foreign keys on and a busy timeout; never creates it. Null when the file is
  // missing, not writable or not a database, with `errors` telling why.
  static std::unique_ptr<SqliteSession> Open(std::string_view path, std::vector<DbError>& errors);
  // The same with the path as the file system spells it (UTF-8), for a name 1252 cannot
  // spell.
  static std::unique_ptr<SqliteSession> OpenFileSystemPath(std::string_view utf8Path, std::vector<DbError>& errors);

  // Opens the file, creating it when missing, and runs the SQL script (UTF-8, any
  // number of statements) on it: the setup of the host and of test fixtures. False
  // when the file cannot be opened or the script fails.
  static bool CreateDatabase(std::string_view path, std::string_view script, std::vector<DbError>& errors);

  ~SqliteSession() override;
  SqliteSession(const SqliteSession&) = delete;
  SqliteSession& operator=(const SqliteSession&) = delete;

  std::optional<DbResult> Execute(std::string_view sql, const DbParams& params = {}) override;
  bool ForEachRow(std::string_view sql, const DbParams& params, const DbRowVisitor& visit) override;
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
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

  explicit SqliteSession(sqlite3* db) : db_(db) {}
  void AddError(int code, std::string_view messageUtf8);
  void AddLastError();
  // Runs the statement, reading the column names into `columns` when given and handing
  // each row to the visitor.
  bool Run(std::string_view sql, const DbParams& params, std::vector<std::string>* columns,
           const DbRowVisitor& visit);
  // The prepared statement of the text, kept for its next run; null with the error added.
  sqlite3_stmt* Prepared(const std::string& textUtf8);

  sqlite3* db_;
  // Programs run the same few statements again and again (for every document, every
  // record): each is compiled once. Reset after every run, so none holds a lock.
  std::unordered_map<std::string, Statement> statements_;
};

}  // namespace qv
