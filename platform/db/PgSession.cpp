/*
 * Implements the PostgreSQL session over libpq. Each statement is converted from 1252 to UTF-8,
 * its "?" placeholders become "$1", "$2" and so on, and its parameters go as untyped text, one
 * statement per call. Results come back as text; ValueText turns booleans, numbers, dates and
 * bytea into the forms of DbValueText.h and other texts back into 1252. Execute and RunScript
 * clear errors_ first and fill it through MakeError, which maps the SQLSTATE to a category.
 * Connect runs SetUp before handing out a session, Begin takes an advisory lock after BEGIN, and
 * InsertReturningId caches each table's key column.
 */
#include "platform/db/PgSession.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/db/DbValueText.h"
#include "platform/runtime/CodePage.h"

namespace qv {
namespace {

constexpr std::string_view kSource = "PostgreSQL";
// The server's way of saying it could not be reached; libpq gives no SQLSTATE then.
constexpr std::string_view kCannotConnect = "08001";
// Used for misuse the program itself causes: a placeholder count that differs from the parameters,
// an empty statement, a table without a key column, or an insert that returned no row.
constexpr std::string_view kProgramError = "07001";
constexpr std::string_view kNulInText = "22021";  // the server's own state for a NUL byte in text
// Every write transaction of the office takes this lock first, so that two writers run
// one after the other, as with the embedded file's write lock.
constexpr std::string_view kWriteLock = "SELECT pg_advisory_xact_lock(5329375)";
// Waits out another workstation's short save, then reports busy (55P03).
constexpr std::string_view kSetUp =
    "SET DateStyle = ISO; SET standard_conforming_strings = on; SET lock_timeout = 5000; "
    "SET client_min_messages = warning";

// Type ids of the server's built-in types.
constexpr Oid kBool = 16, kBytea = 17, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700, kDate = 1082,
              kTimestamp = 1114, kTimestampTz = 1184;

// Lets Result clear a PGresult on every return path; unique_ptr does not call the deleter on a
// null result.
struct ResultClear {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

// Class 23 is an integrity-constraint violation. 40001 (serialization failure), 40P01 (deadlock)
// and 55P03 (lock not available, which the setup's lock_timeout causes) count as Busy. Everything
// else, 40000 included, is Other.
DbErrorCategory CategoryOf(std::string_view state) {
  if (state.starts_with("23")) return DbErrorCategory::Constraint;
  if (state == "40001" || state == "40P01" || state == "55P03") return DbErrorCategory::Busy;
  return DbErrorCategory::Other;
}

// Every trailing line break is removed, not just one, before the message is converted to 1252 with
// the characters 1252 lacks kept as escapes.
DbError MakeError(std::string_view state, std::string_view messageUtf8) {
  // libpq ends its own messages with a line break.
  while (messageUtf8.ends_with('\n')) messageUtf8.remove_suffix(1);
  return {std::string(kSource), std::string(state), CategoryOf(state), Utf8ToCp1252(messageUtf8, Unmapped::Escape)};
}

// A bound text in UTF-8: the escapes of characters 1252 lacks become the characters, an
// unpaired surrogate U+FFFD, as on the embedded file.
std::string BoundText(const std::string& text) {
  // Undoing the escapes can give a character beyond the Basic Multilingual Plane as two UTF-16
  // units, so pairs must be joined before writing UTF-8.
  const std::u16string units = Cp1252ToUtf16Unescaped(text);
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    // D83D followed by DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high unit with no
    // low unit after it, or a lone low unit, becomes U+FFFD.
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
    else
      AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
  }
  return out;
}

// Writes hundredths as a decimal with two places: -1234 gives "-12.34", 5 gives "0.05".
std::string DecimalText(DbDecimal value) {
  const bool negative = value.hundredths < 0;
  // Negating in unsigned arithmetic keeps the smallest int64_t from overflowing; its magnitude
  // still fits in uint64_t.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.hundredths) : value.hundredths;
  std::string cents = std::to_string(magnitude % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

// Every parameter goes as text of no stated type, so that the server takes it as the
// type its place in the statement asks for.
struct ParamText {
  // The empty optional becomes a null pointer in the values array, which PQexecParams sends as SQL
  // NULL.
  std::optional<std::string> operator()(DbNull) const { return std::nullopt; }
  std::optional<std::string> operator()(int64_t value) const { return std::to_string(value); }
  std::optional<std::string> operator()(DbDecimal value) const { return DecimalText(value); }
  std::optional<std::string> operator()(const std::string& text) const { return BoundText(text); }
  std::optional<std::string> operator()(const DbDate& date) const { return IsoText(date); }
};

// Reads one field of a text-format result. A NULL becomes the empty string, so here it looks like
// an empty text.
std::string ValueText(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return {};
  const std::string_view text(PQgetvalue(result, row, column), static_cast<size_t>(PQgetlength(result, row, column)));
  switch (PQftype(result, column)) {
    // The server writes a boolean as "t" or "f" in text format.
    case kBool: return text == "t" ? "1" : "0";
    case kFloat4:
    case kFloat8:
    // strtod needs a NUL-terminated copy. The value then passes through a double, so a numeric
    // with more significant digits than a double holds comes back rounded.
    case kNumeric: return NumberText(std::strtod(std::string(text).c_str(), nullptr));
    case kDate:
    case kTimestamp:
    case kTimestampTz:
      // Under the setup's DateStyle ISO a timestamp reads "YYYY-MM-DD hh:mm:ss", perhaps followed
      // by fractions and a zone. Only those first 19 characters go to DateTextFromIso; a text it
      // rejects falls through to the plain conversion.
      if (auto date = DateTextFromIso(text.substr(0, std::min<size_t>(text.size(), 19)))) return *date;
      break;
    case kBytea:
      // Hex output "\x0a1b" becomes "0x0a1b"; any other bytea form falls through as text.
      if (text.starts_with("\\x")) return "0x" + std::string(text.substr(2));
      break;
    default: break;
  }
  return Utf8ToCp1252(text, Unmapped::Escape);
}

// translate(expression, upper, lower) with every letter pair of code page 1252, so the
// server folds case as the program does, whatever its own locale.
std::string Folded(std::string_view expression) {
  std::string upper, lower;
  // Starts at 1 because an SQL text cannot hold NUL. Only bytes whose 1252 lower case differs are
  // kept, each upper letter at the same position as its lower one, which is how translate pairs
  // them. Execute converts the whole statement to UTF-8, so the server sees the matching Unicode
  // letters.
  for (int byte = 1; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    if (ToLower1252(b) == b) continue;
    upper += static_cast<char>(b);
    lower += static_cast<char>(ToLower1252(b));
  }
  // The expression is inserted as given. Folded("?") gives translate(?, ...), whose placeholder
  // NumberPlaceholders numbers like any other.
  return "translate(" + std::string(expression) + ", '" + upper + "', '" + lower + "')";
}

// The table an "INSERT INTO name ..." writes to, spelt as the statement spells it.
std::string InsertTable(std::string_view sql) {
  // Only the first 64 characters are searched, case-folded, for "into". Lowering keeps byte
  // positions, so an index found in the folded copy also indexes sql.
  std::string folded(sql.substr(0, 64));
  MakeLower1252(folded);
  size_t pos = folded.find("into");
  // With no "into" the name is empty, and InsertReturningId still asks the catalogue with it.
  if (pos == std::string::npos) return {};
  pos = sql.find_first_not_of(" \t\r\n", pos + 4);
  if (pos == std::string_view::npos) return {};
  size_t end = pos;
  // "INSERT INTO Orders(Id) ..." gives Orders. A quoted name keeps its quotes, so the catalogue
  // and RETURNING see it as written.
  if (sql[pos] == '"') {
    for (end = pos + 1; end < sql.size(); ++end) {
      if (sql[end] != '"') continue;
      // A doubled quote inside a quoted name belongs to the name and is stepped over.
      if (end + 1 < sql.size() && sql[end + 1] == '"') {
        ++end;
        continue;
      }
      break;
    }
    // Includes the closing quote. Without one, end passes the text's size and substr takes the
    // rest.
    ++end;
  } else {
    // An unquoted name ends at a blank or "("; with neither, it runs to the end of the text.
    end = sql.find_first_of(" \t\r\n(", pos);
  }
  return std::string(sql.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
}

// The keys of an ORDER BY, split at the commas outside parentheses and quotes, each
// without the blanks around it.
std::vector<std::string_view> OrderKeys(std::string_view keys) {
  std::vector<std::string_view> out;
  const auto add = [&out](std::string_view key) {
    const size_t first = key.find_first_not_of(" \t\r\n");
    // A key of only blanks is dropped, so "a,,b" gives two keys.
    if (first != std::string_view::npos) out.push_back(key.substr(first, key.find_last_not_of(" \t\r\n") - first + 1));
  };
  // depth counts open parentheses and quote holds the open quote character, so the comma in
  // "coalesce(b, c)" or in "'x, y'" does not split. A doubled quote closes and reopens at once, so
  // the text stays inside. "a, coalesce(b, c) DESC" gives "a" and "coalesce(b, c) DESC".
  int depth = 0;
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const char c = keys[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      add(keys.substr(start, i - start));
      start = i + 1;
    }
  }
  // The text after the last comma, or the whole text when there is none.
  add(keys.substr(start));
  return out;
}

}  // namespace

// "a = ? AND b = '?' -- ?" gives "a = $1 AND b = '?' -- ?" with count 1.
std::string NumberPlaceholders(std::string_view sql, int& count) {
  count = 0;
  std::string out;
  out.reserve(sql.size() + 8);
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {  // a literal or a quoted name; a doubled quote stays inside
      // Copies up to the next matching quote. A doubled quote ends one run and starts the next, so
      // 'it''s ?' is copied whole; an unclosed quote runs to the end.
      const size_t close = sql.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? sql.size() : close + 1;
      out += sql.substr(i, end - i);
      i = end - 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      // The line comment stops before its '\n', which the next pass copies as an ordinary
      // character.
      const size_t end = std::min(sql.find('\n', i), sql.size());
      out += sql.substr(i, end - i);
      i = end - 1;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      // An unclosed block comment runs to the end of the text.
      const size_t close = sql.find("*/", i + 2);
      const size_t end = close == std::string_view::npos ? sql.size() : close + 2;
      out += sql.substr(i, end - i);
      i = end - 1;
    } else if (c == '?') {
      out += '$' + std::to_string(++count);
    } else {
      out += c;
    }
  }
  return out;
}

std::unique_ptr<PgSession> PgSession::Connect(const PgConnectionKeys& keys, std::vector<DbError>& errors) {
  // The pointers point into keys, which outlives the call. client_encoding goes last, and the
  // final pair of nulls ends both arrays as PQconnectdbParams requires.
  std::vector<const char*> names, values;
  for (const auto& [name, value] : keys) {
    names.push_back(name.c_str());
    values.push_back(value.c_str());
  }
  names.push_back("client_encoding");
  values.push_back("UTF8");
  names.push_back(nullptr);
  values.push_back(nullptr);
  errors.clear();
  // expand_dbname 0 stops a dbname value from being read as a connection string. The session owns
  // the connection even when it failed, so returning null destroys the session and its destructor
  // calls PQfinish.
  std::unique_ptr<PgSession> session(new PgSession(PQconnectdbParams(names.data(), values.data(), 0)));
  if (!session->SetUp()) {
    errors = session->errors_;
    return nullptr;
  }
  return session;
}

std::unique_ptr<PgSession> PgSession::Connect(std::string_view connectionString, std::vector<DbError>& errors) {
  errors.clear();
  std::unique_ptr<PgSession> session(new PgSession(PQconnectdb(std::string(connectionString).c_str())));
  // PQsetClientEncoding returns 0 on success. After a successful SetUp errors_ is empty, so an
  // encoding failure gets a message of its own.
  if (!session->SetUp() || PQsetClientEncoding(session->connection_, "UTF8") != 0) {
    errors = session->errors_;
    if (errors.empty()) errors.push_back(MakeError(kCannotConnect, "cannot set the client encoding"));
    return nullptr;
  }
  return session;
}

// With a null error pointer libpq keeps no message. PQconninfoParse lists every keyword it knows,
// and only those with a value are kept, so "host=h dbname=d" yields two pairs.
std::optional<PgConnectionKeys> PgSession::ParseConnectionString(std::string_view connectionString) {
  PQconninfoOption* options = PQconninfoParse(std::string(connectionString).c_str(), nullptr);
  if (options == nullptr) return std::nullopt;
  PgConnectionKeys keys;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option)
    if (option->val != nullptr) keys.emplace_back(option->keyword, option->val);
  PQconninfoFree(options);
  return keys;
}

// A null connection means libpq could not allocate one. A failed connection keeps its reason in
// PQerrorMessage. Only a session that connected runs the setup script.
bool PgSession::SetUp() {
  if (connection_ == nullptr) {
    errors_.push_back(MakeError(kCannotConnect, "out of memory"));
    return false;
  }
  if (PQstatus(connection_) != CONNECTION_OK) {
    errors_.push_back(MakeError(kCannotConnect, PQerrorMessage(connection_)));
    return false;
  }
  return RunScript(kSetUp);
}

PgSession::~PgSession() { PQfinish(connection_); }

// PQexec runs every statement of the script and returns the result of the last one, or of the one
// that failed.
bool PgSession::RunScript(std::string_view utf8Script) {
  errors_.clear();
  const Result result(PQexec(connection_, std::string(utf8Script).c_str()));
  const ExecStatusType status = PQresultStatus(result.get());
  // A script of only blanks or comments gives PGRES_EMPTY_QUERY, which counts as success here,
  // unlike in Execute.
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return true;
  // A null result has status PGRES_FATAL_ERROR and no SQLSTATE, so the state falls back to 08001.
  const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
  errors_.push_back(MakeError(state ? state : kCannotConnect, PQerrorMessage(connection_)));
  return false;
}

std::optional<DbResult> PgSession::Execute(std::string_view sql, const DbParams& params) {
  errors_.clear();
  int placeholders = 0;
  // Placeholders are counted on the converted text, and the count must equal the number of
  // parameters exactly.
  const std::string text = NumberPlaceholders(Cp1252ToUtf8(sql), placeholders);
  if (static_cast<size_t>(placeholders) != params.size()) {
    errors_.push_back(MakeError(kProgramError, std::to_string(placeholders) + " parameters expected, " +
                                                   std::to_string(params.size()) + " given"));
    return std::nullopt;
  }
  // The server's texts cannot hold a NUL; libpq would cut the text there unseen.
  if (const size_t withNul = TextParameterWithNul(params); withNul != 0) {
    errors_.push_back(MakeError(kNulInText, "parameter " + std::to_string(withNul) + " is a text with a NUL character"));
    return std::nullopt;
  }
  // Every text is built before any pointer is taken, so the pointers in values stay valid through
  // PQexecParams.
  std::vector<std::optional<std::string>> texts;
  std::vector<const char*> values;
  texts.reserve(params.size());
  for (const DbParam& param : params) texts.push_back(std::visit(ParamText{}, param));
  for (const auto& value : texts) values.push_back(value ? value->c_str() : nullptr);

  // The extended protocol refuses a second statement.
  const Result result(PQexecParams(connection_, text.c_str(), placeholders, nullptr, values.data(), nullptr, nullptr, 0));
  const ExecStatusType status = PQresultStatus(result.get());
  // A statement of only blanks or comments is refused.
  if (status == PGRES_EMPTY_QUERY) {
    errors_.push_back(MakeError(kProgramError, "no statement"));
    return std::nullopt;
  }
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    // Only the primary message is kept, without detail or hint; without one, the connection's
    // message is used.
    const char* message = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
    errors_.push_back(MakeError(state ? state : kCannotConnect, message ? message : PQerrorMessage(connection_)));
    return std::nullopt;
  }
  DbResult out;
  const int columns = PQnfields(result.get());
  const int rows = PQntuples(result.get());
  for (int c = 0; c < columns; ++c) out.columns.push_back(Utf8ToCp1252(PQfname(result.get(), c), Unmapped::Escape));
  out.rows.reserve(rows);
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string>& row = out.rows.emplace_back();
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) row.push_back(ValueText(result.get(), r, c));
  }
  // COMMIT of a transaction that failed earlier rolls it back and still succeeds.
  if (std::string_view(PQcmdStatus(result.get())) == "ROLLBACK" && sql.starts_with("COMMIT")) {
    // Only a statement that starts with uppercase "COMMIT" is checked, as Commit sends it. The
    // rows read above are dropped, and 40000 falls into Other in CategoryOf.
    errors_.push_back(MakeError("40000", "transaction rolled back"));
    return std::nullopt;
  }
  return out;
}

std::optional<int64_t> PgSession::InsertReturningId(std::string_view sql, const DbParams& params) {
  errors_.clear();
  const std::string table = InsertTable(sql);
  // Asked once per table: the catalogue question took more time than the insert.
  auto key = keyColumns_.find(table);
  // The name goes to to_regclass as the INSERT spells it, so quotes and case resolve as in the
  // statement. The cache is keyed by that spelling, and an entry is stored only after a successful
  // lookup.
  if (key == keyColumns_.end()) {
    const auto found = Execute(
        "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
        "WHERE i.indrelid = to_regclass(?) AND i.indisprimary",
        {table});
    if (!found) return std::nullopt;
    // indkey[0] is the first column of the primary key, so a composite key yields its first
    // column. No row means the table has no primary key or to_regclass found no such table.
    if (found->rows.size() != 1) {
      errors_.push_back(MakeError(kProgramError, "no key column"));
      return std::nullopt;
    }
    key = keyColumns_.emplace(table, found->rows[0][0]).first;
  }
  // Trailing blanks and semicolons go before RETURNING is appended: "INSERT INTO t (a) VALUES
  // (?);" with key id becomes "INSERT INTO t (a) VALUES (?) RETURNING "id"".
  const size_t end = sql.find_last_not_of(" \t\r\n;");
  const std::string statement = std::string(sql.substr(0, end == std::string_view::npos ? 0 : end + 1)) +
                                " RETURNING " + QuoteName(key->second);
  const auto result = Execute(statement, params);
  if (!result) return std::nullopt;
  // An insert that writes nothing, such as an INSERT ... SELECT that selects no row, returns no
  // row.
  if (result->rows.empty()) {
    errors_.push_back(MakeError(kProgramError, "no row inserted"));
    return std::nullopt;
  }
  return std::stoll(result->rows[0][0]);
}

bool PgSession::HasColumn(std::string_view table, std::string_view column) {
  // Both names are compared after folding by the 1252 letter pairs, and only in current_schema. A
  // failed query counts as no column.
  const auto result = Execute("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND " +
                                  Folded("table_name") + " = " + Folded("?") + " AND " + Folded("column_name") +
                                  " = " + Folded("?"),
                              {std::string(table), std::string(column)});
  return result && !result->rows.empty();
}

// Each double quote is doubled: a"b becomes "a""b".
std::string PgSession::QuoteName(std::string_view name) const {
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// "SELECT x FROM t ;" becomes "SELECT x FROM t LIMIT 1"; a text of only blanks or semicolons
// becomes " LIMIT 1".
std::string PgSession::FirstRowOnly(std::string_view sql) const {
  const size_t end = sql.find_last_not_of(" \t\r\n;");
  return std::string(sql.substr(0, end == std::string_view::npos ? 0 : end + 1)) + " LIMIT 1";
}

std::string PgSession::LikeIgnoringCase(std::string_view expression) const {
  // Both sides are folded. The backslash in ESCAPE is a single character because the setup turns
  // on standard_conforming_strings.
  return Folded(expression) + " LIKE " + Folded("?") + " ESCAPE '\\'";
}

// The server sorts NULL as the largest value: ascending keys get NULLS FIRST, descending
// ones NULLS LAST; a key that says where its NULLs go keeps it.
std::string PgSession::OrderNullsFirst(std::string_view keys) const {
  std::string out;
  for (const std::string_view key : OrderKeys(keys)) {
    // The folded copy only detects the suffixes; the key goes out as written. "Name, Datum desc, x
    // nulls last" gives "Name NULLS FIRST, Datum desc NULLS LAST, x nulls last".
    std::string folded(key);
    MakeLower1252(folded);
    if (!out.empty()) out += ", ";
    out += key;
    if (folded.ends_with(" nulls first") || folded.ends_with(" nulls last")) continue;
    // Keys ending in ASC, and keys with no direction, both get NULLS FIRST.
    out += folded.ends_with(" desc") ? " NULLS LAST" : " NULLS FIRST";
  }
  return out;
}

bool PgSession::Begin() {
  // The advisory lock lasts only for the transaction, so COMMIT or ROLLBACK releases it. If the
  // lock times out (55P03), the transaction is rolled back. Execute("ROLLBACK") clears errors_, so
  // the lock's error is saved and put back.
  if (!Execute("BEGIN")) return false;
  if (Execute(kWriteLock)) return true;
  const std::vector<DbError> errors = errors_;
  Execute("ROLLBACK");
  errors_ = errors;
  return false;
}

// Errors come from Execute, including the 40000 of a COMMIT that the server turned into a
// rollback.
bool PgSession::Commit() { return Execute("COMMIT").has_value(); }
bool PgSession::Rollback() { return Execute("ROLLBACK").has_value(); }

}  // namespace qv
