#include "platform/db/SqliteSession.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "platform/db/DbValueText.h"
#include "platform/db/SqliteCollation.h"
#include "platform/db/SqliteLike.h"
#include "platform/runtime/CodePage.h"

namespace qv {
namespace {

// Long enough to wait out the host's own short writes.
constexpr int kBusyTimeoutMs = 5000;

// Enough for every statement text a program runs over and over; one-off texts (values
// written into the text) make the cache start again when it is full.
constexpr size_t kCachedStatements = 64;

// Resets a statement after its run: it keeps no read lock and leaves no transaction open.
struct Resetter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_reset(statement); }
};

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

DbErrorCategory CategoryOf(int code) {
  switch (code & 0xFF) {
    case SQLITE_CONSTRAINT: return DbErrorCategory::Constraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DbErrorCategory::Busy;
    default: return DbErrorCategory::Other;
  }
}

DbError MakeError(int code, std::string_view messageUtf8) {
  return {"SQLite", std::to_string(code), CategoryOf(code), Utf8ToCp1252(messageUtf8, Unmapped::Escape)};
}

// How a result column's texts are checked for dates: by its declared type, or,
// for a computed column without one, by the shape of each value.
enum class DateRule { Never, Declared, ByShape };

DateRule DateRuleOf(const char* declaredType) {
  if (declaredType == nullptr) return DateRule::ByShape;
  return EqualNoCase1252(declaredType, "DATE") || EqualNoCase1252(declaredType, "DATETIME") ? DateRule::Declared
                                                                                             : DateRule::Never;
}

std::string ValueText(sqlite3_stmt* statement, int column, DateRule dateRule) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return NumberText(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      return BinaryText({bytes, static_cast<size_t>(sqlite3_column_bytes(statement, column))});
    }
    default: break;
  }
  const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const std::string_view text(utf8, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
  if (dateRule != DateRule::Never)
    if (auto date = DateTextFromIso(text)) return *date;
  return Utf8ToCp1252(text, Unmapped::Escape);
}

// SQLite would join an unpaired surrogate with the unit after it, swallowing that
// character: each one becomes U+FFFD.
std::u16string WithoutUnpairedSurrogates(std::u16string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] < 0xDC00;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      ++i;
    else if (text[i] >= 0xD800 && text[i] < 0xE000)
      text[i] = u'\uFFFD';
  }
  return text;
}

struct Binder {
  sqlite3_stmt* statement;
  int index;

  int operator()(DbNull) const { return sqlite3_bind_null(statement, index); }
  int operator()(int64_t value) const { return sqlite3_bind_int64(statement, index, value); }
  // The nearest double to the exact decimal; read back it gives the same digits.
  int operator()(DbDecimal value) const {
    return sqlite3_bind_double(statement, index, static_cast<double>(value.hundredths) / 100.0);
  }
  int operator()(const std::string& text) const {
    // Plain ASCII without escapes reads the same in UTF-8: bound as it is.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c != '\\' && static_cast<unsigned char>(c) < 0x80; }))
      return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    const std::u16string wide = WithoutUnpairedSurrogates(Cp1252ToUtf16Unescaped(text));
    return sqlite3_bind_text16(statement, index, wide.data(), static_cast<int>(wide.size() * 2), SQLITE_TRANSIENT);
  }
  int operator()(const DbDate& date) const {
    const std::string iso = IsoText(date);
    return sqlite3_bind_text(statement, index, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
  }
};

// Whether SQL text follows the first statement. SQLite would silently ignore it,
// so it is refused; empty statements, blanks and comments are allowed.
bool HoldsAnotherStatement(sqlite3* db, const char* rest, const char* end) {
  while (rest < end) {
    sqlite3_stmt* next = nullptr;
    const char* after = nullptr;
    const int rc = sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &next, &after);
    sqlite3_finalize(next);
    if (rc != SQLITE_OK || next != nullptr) return true;
    if (after <= rest) break;
    rest = after;
  }
  return false;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::unique_ptr<SqliteSession> SqliteSession::Open(std::string_view path, std::vector<DbError>& errors) {
  return OpenFileSystemPath(Cp1252ToUtf8(path), errors);
}

std::unique_ptr<SqliteSession> SqliteSession::OpenFileSystemPath(std::string_view utf8Path,
                                                                 std::vector<DbError>& errors) {
  errors.clear();
  const std::string file(utf8Path);
  // SQLite would make a temporary or in-memory database of "" or ":memory:".
  if (!IsRegularFile(file)) {
    errors.push_back(MakeError(SQLITE_CANTOPEN, "unable to open database file"));
    return nullptr;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (db == nullptr) {
    errors.push_back(MakeError(SQLITE_NOMEM, "out of memory"));
    return nullptr;
  }
  std::unique_ptr<SqliteSession> session(new SqliteSession(db));
  if (rc != SQLITE_OK) {
    errors.push_back(MakeError(sqlite3_extended_errcode(db), sqlite3_errmsg(db)));
    return nullptr;
  }
  // SQLite falls back to reading only when the file is not writable.
  if (sqlite3_db_readonly(db, "main") != 0) {
    errors.push_back(MakeError(SQLITE_READONLY, "database file is not writable"));
    return nullptr;
  }
  int foreignKeys = 0;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A misspelt name in double quotes must be an error, not a string literal.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &foreignKeys);
  if (foreignKeys != 1 || !RegisterLike1252(db) || !RegisterGermanCollation(db)) {
    errors.push_back(MakeError(sqlite3_extended_errcode(db), "cannot set up the connection"));
    return nullptr;
  }
  // Reads the first page, so that a file that is no database fails here.
  if (!session->Execute("SELECT count(*) FROM sqlite_schema")) {
    errors = session->Errors();
    return nullptr;
  }
  return session;
}

bool SqliteSession::CreateDatabase(std::string_view path, std::string_view script, std::vector<DbError>& errors) {
  errors.clear();
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(Cp1252ToUtf8(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const std::unique_ptr<sqlite3, Closer> db(raw);
  if (rc != SQLITE_OK) {
    errors.push_back(MakeError(raw ? sqlite3_extended_errcode(raw) : SQLITE_NOMEM, raw ? sqlite3_errmsg(raw) : ""));
    return false;
  }
  if (sqlite3_exec(raw, std::string(script).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    errors.push_back(MakeError(sqlite3_extended_errcode(raw), sqlite3_errmsg(raw)));
    return false;
  }
  return true;
}

void SqliteSession::Finalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteSession::~SqliteSession() {
  statements_.clear();
  sqlite3_close_v2(db_);
}

void SqliteSession::AddError(int code, std::string_view messageUtf8) {
  errors_.push_back(MakeError(code, messageUtf8));
}

void SqliteSession::AddLastError() { AddError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); }

sqlite3_stmt* SqliteSession::Prepared(const std::string& textUtf8) {
  if (const auto cached = statements_.find(textUtf8); cached != statements_.end()) return cached->second.get();
  const char* end = textUtf8.data() + textUtf8.size();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int prepared = sqlite3_prepare_v3(db_, textUtf8.data(), static_cast<int>(textUtf8.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, &tail);
  Statement statement(raw);
  if (prepared != SQLITE_OK) {
    AddLastError();
    return nullptr;
  }
  if (raw == nullptr) {
    AddError(SQLITE_ERROR, "no statement");
    return nullptr;
  }
  if (HoldsAnotherStatement(db_, tail, end)) {
    AddError(SQLITE_ERROR, "more than one statement");
    return nullptr;
  }
  if (statements_.size() >= kCachedStatements) statements_.clear();
  statements_.emplace(textUtf8, std::move(statement));
  return raw;
}

std::optional<DbResult> SqliteSession::Execute(std::string_view sql, const DbParams& params) {
  errors_.clear();
  sqlite3_stmt* raw = Prepared(Cp1252ToUtf8(sql));
  if (raw == nullptr) return std::nullopt;
  const std::unique_ptr<sqlite3_stmt, Resetter> run(raw);
  const int placeholders = sqlite3_bind_parameter_count(raw);
  if (static_cast<size_t>(placeholders) != params.size()) {
    AddError(SQLITE_RANGE, std::to_string(placeholders) + " parameters expected, " + std::to_string(params.size()) +
                               " given");
    return std::nullopt;
  }
  if (const size_t withNul = TextParameterWithNul(params); withNul != 0) {
    AddError(SQLITE_MISMATCH, "parameter " + std::to_string(withNul) + " is a text with a NUL character");
    return std::nullopt;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    if (std::visit(Binder{raw, static_cast<int>(i + 1)}, params[i]) != SQLITE_OK) {
      AddLastError();
      return std::nullopt;
    }
  }

  // The columns are read after the first step: a statement compiled before the schema
  // changed is compiled again by it, and may then have other columns.
  int step = sqlite3_step(raw);
  DbResult result;
  const int columnCount = sqlite3_column_count(raw);
  std::vector<DateRule> dateRules;
  for (int c = 0; c < columnCount; ++c) {
    result.columns.push_back(Utf8ToCp1252(sqlite3_column_name(raw, c), Unmapped::Escape));
    dateRules.push_back(DateRuleOf(sqlite3_column_decltype(raw, c)));
  }
  for (; step == SQLITE_ROW; step = sqlite3_step(raw)) {
    std::vector<std::string>& row = result.rows.emplace_back();
    row.reserve(columnCount);
    for (int c = 0; c < columnCount; ++c) row.push_back(ValueText(raw, c, dateRules[c]));
  }
  if (step != SQLITE_DONE) {
    AddLastError();
    return std::nullopt;
  }
  return result;
}

std::optional<int64_t> SqliteSession::InsertReturningId(std::string_view sql, const DbParams& params) {
  // Cleared first, so that an insert of no row cannot report an earlier row's id.
  sqlite3_set_last_insert_rowid(db_, 0);
  if (!Execute(sql, params)) return std::nullopt;
  const int64_t id = sqlite3_last_insert_rowid(db_);
  if (id == 0) {
    AddError(SQLITE_ERROR, "no row inserted");
    return std::nullopt;
  }
  return id;
}

bool SqliteSession::HasColumn(std::string_view table, std::string_view column) {
  const auto result = Execute("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE",
                              {std::string(table), std::string(column)});
  return result && !result->rows.empty();
}

std::string SqliteSession::QuoteName(std::string_view name) const {
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string SqliteSession::FirstRowOnly(std::string_view sql) const {
  // "… ; LIMIT 1" would be a second statement.
  const size_t end = sql.find_last_not_of(" \t\r\n;");
  return std::string(sql.substr(0, end == std::string_view::npos ? 0 : end + 1)) + " LIMIT 1";
}

std::string SqliteSession::LikeIgnoringCase(std::string_view expression) const {
  return std::string(expression) + " LIKE ? ESCAPE '\\'";
}

// SQLite sorts NULL as the smallest value already.
std::string SqliteSession::OrderNullsFirst(std::string_view keys) const { return std::string(keys); }

// Takes the write lock at once, so that a transaction that reads before it writes
// cannot fail halfway because another connection wrote in between.
bool SqliteSession::Begin() { return Execute("BEGIN IMMEDIATE").has_value(); }
bool SqliteSession::Commit() { return Execute("COMMIT").has_value(); }
bool SqliteSession::Rollback() { return Execute("ROLLBACK").has_value(); }

}  // namespace qv
