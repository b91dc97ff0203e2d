#pragma once
// CSqlCursor: the one way the module reads and writes the office database. A cursor
// runs one statement at a time on the process's session (GetDbSession) and holds the
// whole result of its last query in memory, one row current; no statement stays open
// between calls, so a cursor kept for the whole run never locks the host out.
//
// Statements take "?" placeholders and every value is bound (qv::DbParams); texts are
// code page 1252. Columns are numbered from 1. Values are read as the texts of
// platform/db/DbValueText.h, a NULL as the empty text.
//
// A failed statement shows the session's error records once, as an error through the
// message pipe (ShowProviderError), and makes the operation false.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Betrag.h"
#include "platform/db/DbSession.h"
#include "platform/mfc/String.h"
#include "platform/runtime/WinTypes.h"

// Results of ExecuteCommand and of the moves: 0 success (a move fetched a row), positive
// the end of the rows, negative a failure.
inline constexpr int32_t SQL_OK = 0;
inline constexpr int32_t SQL_END_OF_ROWS = 1;
inline constexpr int32_t SQL_FAILED = -1;
inline constexpr int32_t SQL_CONSTRAINT_VIOLATION = -2;  // e.g. deleting a row others refer to

// A row handed to the visitor of CSqlCursor::SelectEach: read in place, valid only while
// the visitor runs. Its readers read as the cursor's own.
class CSqlRow {
 public:
  explicit CSqlRow(qv::DbRowValues values) : values_(values) {}

  CString GetColumnText(int column) const;
  LONG GetLong(int column) const;
  int64_t GetInt64(int column) const;
  // Whether the value is the empty text (as NULL reads).
  bool IsEmpty(int column) const;
  size_t GetColumnBytes(int column, std::span<uint8_t> target) const;

 private:
  std::string_view Value(int column) const;

  qv::DbRowValues values_;
};

class CSqlCursor {
 public:
  // A cursor for statements and queries of their own, without a table.
  CSqlCursor();
  // A cursor on a table (or a table expression such as a join) and its key column, which
  // may be empty.
  explicit CSqlCursor(std::string_view table, std::string_view keyColumn = {});
  CSqlCursor(const CSqlCursor&) = delete;
  CSqlCursor& operator=(const CSqlCursor&) = delete;

  // "select <columns> from <table>[ where <condition>][ order by <order>]"; the
  // parameters belong to the condition. NULL sorts as the smallest value on every back
  // end (DbSession::OrderNullsFirst). Positioned before the first row.
  bool Select(std::string_view columns, std::string_view condition = {}, const qv::DbParams& params = {},
              std::string_view order = {});
  // As Select, then on the first row; false without a row (no message then). The
  // further rows stay readable with MoveNext.
  bool SelectFirst(std::string_view columns, std::string_view condition = {}, const qv::DbParams& params = {},
                   std::string_view order = {});
  // As Select, but each row goes to the visitor as it is read and none is kept: for
  // results too large to copy, read once (a calculation's blocks). Drops the current
  // result; shows a failure.
  bool SelectEach(std::string_view columns, std::string_view condition, const qv::DbParams& params,
                  std::string_view order, const std::function<void(const CSqlRow&)>& visit);
  // SelectFirst of the row whose key column is the id.
  bool SelectById(std::string_view columns, int64_t id);
  // Any query; positioned before the first row.
  bool OpenQuery(std::string_view sql, const qv::DbParams& params = {});

  // The next statements leave the current result and row alone.
  // A statement without result rows; shows a failure.
  bool Execute(std::string_view sql, const qv::DbParams& params = {});
  // The same without showing a failure: answers SQL_OK or a failure code for CheckResult.
  int32_t ExecuteCommand(std::string_view sql, const qv::DbParams& params = {});
  // "DELETE FROM <table> WHERE <condition>" and "... WHERE <key column> = <id>".
  bool DeleteWhere(std::string_view condition, const qv::DbParams& params = {});
  bool DeleteById(int64_t id);
  // An INSERT that leaves out the id column; answers the new row's id, or 0 when the
  // insert failed (shown) or added no row.
  int64_t InsertReturningId(std::string_view sql, const qv::DbParams& params = {});

  // To the first or the next row of the current result: SQL_OK, SQL_END_OF_ROWS, or
  // SQL_FAILED when there is no result (a failed or no query), shown like a failed
  // statement unless that failure was shown already.
  int32_t MoveFirst();
  int32_t MoveNext();
  // Drops the current result.
  void Close();

  // 0 for a result that is not a failure; else -1, and with report set the error
  // records of this cursor's last failure are shown, once per failure.
  int CheckResult(int32_t result, bool report);

  // Readers of the current row. A column outside the result, or no current row, reads
  // as the empty text and the values derived from it.
  CString GetColumnText(int column) const;
  // The leading decimal number of the text; 0 when there is none.
  LONG GetLong(int column) const;
  // The same without the 32-bit bound: row ids.
  int64_t GetInt64(int column) const;
  // False for "0" and "False", true for every other text (also for NULL).
  bool GetColumnBool(int column) const;
  // The packed date (CDatum::Parse); 0 for the empty text.
  uint16_t GetColumnDatum(int column) const;
  // The amount in euro or DM; 0 when the text is no number. A new amount takes the
  // current currency first.
  CBetrag GetColumnBetrag(int column, bool euro) const;
  // Reads a "0x..." text (FormatHexLiteral) into the target, one byte per two hex
  // digits, up to the target's size and the end of the digits; answers the number of
  // bytes read. The target is unchanged for any other text.
  size_t GetColumnBytes(int column, std::span<uint8_t> target) const;

  // Changes a column of the current row in memory only (after the caller has written
  // the value to the database); false without a current row or such a column.
  bool SetColumnFromText(int column, std::string_view text);

  // "<expression> in (?, ?, ...)" with the ids appended to params, or "0=1" when there
  // are none.
  static std::string InCondition(std::string_view expression, std::span<const LONG> ids, qv::DbParams& params);
  // "ABS(<amount>) < 0.005": an amount of euro, a sum above all, is zero when it is zero to
  // the cent. SQLite keeps amounts as REAL, so a sum that cancels out may be -1.4e-14.
  static std::string ZeroToTheCent(std::string_view amount);

 private:
  std::string SelectStatement(std::string_view columns, std::string_view condition, std::string_view order) const;
  bool Open(std::string_view sql, const qv::DbParams& params);
  // After a query: its failure shown, or an earlier failure forgotten; answers succeeded.
  bool Queried(bool succeeded);
  int32_t Failure(int32_t result);
  std::string DeleteStatement(std::string_view condition) const;
  const std::string* Value(int column) const;

  qv::DbSession* session_;
  std::string table_;
  std::string keyColumn_;
  std::optional<qv::DbResult> result_;
  size_t fetched_ = 0;  // rows moved to; the current row is the last of them, if it exists
  std::vector<qv::DbError> errors_;  // of the last failure
  bool errorShown_ = false;
};

// "0x" and two lower-case hex digits per byte: the stored form of byte data, read back
// by CSqlCursor::GetColumnBytes.
std::string FormatHexLiteral(std::span<const uint8_t> bytes);
