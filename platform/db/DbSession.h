#pragma once
// A session on the office database: runs one statement at a time with bound
// parameters and hands back every value as text in the fixed forms of DbValueText.h.
// Back ends (SQLite now, a server later) differ only behind this interface; what
// differs in SQL (new ids, first row only, schema questions, quoting, LIKE) is a
// function of the session. Texts in and out are code page 1252.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

struct DbNull {};

// An exact decimal with two places, held as hundredths.
struct DbDecimal {
  int64_t hundredths = 0;
};

// A date, with a time of day when any of hour, minute or second is not 0.
struct DbDate {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// A value bound to a "?" placeholder. Text is 1252; an escape "\uxxxx" of a character
// 1252 lacks, as results write them, stands for that character (Cp1252ToUtf16Unescaped),
// an unpaired surrogate for U+FFFD; any other backslash is the text's own. A text that
// holds a NUL is refused by every back end (a server cannot store it).
using DbParam = std::variant<DbNull, int64_t, DbDecimal, std::string, DbDate>;
using DbParams = std::vector<DbParam>;

enum class DbErrorCategory { Constraint, Busy, Other };

// One error record of a failed call.
struct DbError {
  std::string source;  // "SQLite"
  std::string code;    // the back end's code: SQLite's extended result code as a number
  DbErrorCategory category = DbErrorCategory::Other;
  std::string message;  // 1252, characters outside it as "\uXXXX"
};

// The whole result of a statement; a statement without result columns gives none.
struct DbResult {
  std::vector<std::string> columns;            // column names
  std::vector<std::vector<std::string>> rows;  // value texts, one per column
};

// The collation that orders texts as LIKE compares them: case-insensitive, umlauts by the
// German 1252 rules. Named in ORDER BY ("Name COLLATE GERMAN1252"); the SQLite sessions
// define it.
inline constexpr char kGermanCollation[] = "GERMAN1252";

class DbSession {
 public:
  virtual ~DbSession() = default;

  // Runs exactly one statement and reads its result whole, so that nothing stays
  // open between calls. Nullopt on failure, with Errors() telling why.
  virtual std::optional<DbResult> Execute(std::string_view sql, const DbParams& params = {}) = 0;

  // Runs an INSERT that leaves out the id column and gives the id of the new row.
  // Nullopt when the statement failed or inserted nothing.
  virtual std::optional<int64_t> InsertReturningId(std::string_view sql, const DbParams& params = {}) = 0;

  // Whether the table has the column, from the catalogue (so right on an empty table).
  // Names compare ignoring case. False also when the question failed (see Errors()).
  virtual bool HasColumn(std::string_view table, std::string_view column) = 0;

  // The name as a quoted identifier, for names such as "#Auftrag".
  virtual std::string QuoteName(std::string_view name) const = 0;

  // The SELECT limited to its first row (a trailing ";" of the statement is dropped).
  virtual std::string FirstRowOnly(std::string_view sql) const = 0;

  // A condition "expression LIKE ?" that ignores case, umlauts included, and takes
  // "\" as its escape character; bind a pattern built with EscapeLike.
  virtual std::string LikeIgnoringCase(std::string_view expression) const = 0;

  // The keys of an ORDER BY ("a, b DESC") written so that NULL sorts as the smallest
  // value, first in ascending order, as the embedded database sorts it on its own.
  virtual std::string OrderNullsFirst(std::string_view keys) const = 0;

  virtual bool Begin() = 0;
  virtual bool Commit() = 0;
  virtual bool Rollback() = 0;

  // The error records of the last call; empty after a call that succeeded.
  const std::vector<DbError>& Errors() const { return errors_; }

  // The text with "%", "_" and "\" escaped for a LikeIgnoringCase pattern; append
  // "%" for a prefix search.
  static std::string EscapeLike(std::string_view text);

 protected:
  // The number (from 1) of the first text parameter that holds a NUL; 0 when none does.
  static size_t TextParameterWithNul(const DbParams& params);

  std::vector<DbError> errors_;
};

}  // namespace qv
