/*
 * Builds statements from the table and key column, runs them on the session and keeps a query's
 * whole result in result_, with fetched_ counting the moves made through it. A failure goes
 * through Failure, which copies the session's error records, and then through CheckResult, which
 * shows them only once per failure by way of errorShown_. Every reader goes through Value, so a
 * missing row or column reads as the empty text. The hex helpers decode the "0x" byte form that
 * FormatHexLiteral writes.
 */
#include "data/SqlCursor.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/Datum.h"
#include "data/DataSource.h"
#include "data/ProviderError.h"
#include "platform/db/DbValueText.h"
#include "platform/runtime/Scan.h"

namespace {

// The value of each byte as a hex digit, -1 for any other: a table, as the digits of a
// block come in no order a branch could predict.
constexpr std::array<int8_t, 256> kHexDigits = [] {
  // The table is zero-initialised and then filled with -1, so every byte that is not a hex digit
  // reads -1.
  std::array<int8_t, 256> digits{};
  digits.fill(-1);
  for (int c = '0'; c <= '9'; ++c) digits[c] = static_cast<int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) digits[c] = static_cast<int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) digits[c] = static_cast<int8_t>(c - 'A' + 10);
  return digits;
}();

// The cast to unsigned char makes bytes above 127 index 128..255 of the table rather than a
// negative position.
int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

int64_t Int64Of(std::string_view text) {
  int64_t value = 0;
  qv::ScanInteger(text, value, {.skipBlanks = true});
  return value;
}

// Clamping keeps out-of-range numbers at the bound instead of letting them wrap: "3000000000"
// reads as 2147483647.
LONG LongOf(std::string_view text) { return static_cast<LONG>(std::clamp<int64_t>(Int64Of(text), INT32_MIN, INT32_MAX)); }

size_t BytesOf(std::string_view text, std::span<uint8_t> target) {
  // Any text without the prefix gives 0 bytes and leaves the target untouched.
  if (!text.starts_with("0x")) return 0;
  const char* digits = text.data() + 2;
  // Only whole digit pairs count, so a trailing odd digit is ignored: "0x1a2" has size 5, (5 - 2)
  // / 2 = 1 byte.
  const size_t available = std::min(target.size(), (text.size() - 2) / 2);
  size_t count = 0;
  for (; count < available; ++count) {
    const int high = HexDigit(digits[2 * count]);
    const int low = HexDigit(digits[2 * count + 1]);
    // OR-ing the two values is negative when either one is -1, so a single test covers both
    // digits; the bytes decoded before the bad pair stay written.
    if ((high | low) < 0) break;
    // For the pair "1a", high is 1 and low is 10, which gives 0x1A = 26.
    target[count] = static_cast<uint8_t>(high << 4 | low);
  }
  return count;
}

}  // namespace

std::string_view CSqlRow::Value(int column) const {
  // Columns are counted from 1; an out-of-range column gives the empty view, which reads the same
  // as NULL.
  if (column < 1 || static_cast<size_t>(column) > values_.size()) return {};
  return values_[column - 1];
}

CString CSqlRow::GetColumnText(int column) const { return CString(Value(column)); }
LONG CSqlRow::GetLong(int column) const { return LongOf(Value(column)); }
int64_t CSqlRow::GetInt64(int column) const { return Int64Of(Value(column)); }
bool CSqlRow::IsEmpty(int column) const { return Value(column).empty(); }
size_t CSqlRow::GetColumnBytes(int column, std::span<uint8_t> target) const { return BytesOf(Value(column), target); }

CSqlCursor::CSqlCursor() : CSqlCursor({}, {}) {}

CSqlCursor::CSqlCursor(std::string_view table, std::string_view keyColumn)
    : session_(GetDbSession()), table_(table), keyColumn_(keyColumn) {}

// Keeps the session's error records for CheckResult; without a session there are none.
int32_t CSqlCursor::Failure(int32_t result) {
  // Failure runs before CheckResult, so the records shown belong to this failure; resetting
  // errorShown_ lets the new failure be shown once.
  errors_ = session_ != nullptr ? session_->Errors() : std::vector<qv::DbError>{};
  errorShown_ = false;
  return result;
}

bool CSqlCursor::Queried(bool succeeded) {
  if (!succeeded) {
    CheckResult(Failure(SQL_FAILED), true);
    return false;
  }
  // An earlier failure is done with; a move once this result is closed is a new one.
  errors_.clear();
  errorShown_ = false;
  return true;
}

bool CSqlCursor::Open(std::string_view sql, const qv::DbParams& params) {
  // Closing first means that a failed Execute, or a missing session, leaves result_ empty, so
  // Queried sees false and later moves answer SQL_FAILED instead of reading the old rows.
  Close();
  if (session_ != nullptr) result_ = session_->Execute(sql, params);
  return Queried(result_.has_value());
}

std::string CSqlCursor::SelectStatement(std::string_view columns, std::string_view condition,
                                        std::string_view order) const {
  // Columns, condition and order are pasted in as text; only the values in params are bound.
  std::string sql = "select " + std::string(columns) + " from " + table_;
  if (!condition.empty()) sql += " where " + std::string(condition);
  // NULL sorts first on every back end, as on the embedded database.
  if (!order.empty() && session_ != nullptr) sql += " order by " + session_->OrderNullsFirst(order);
  return sql;
}

bool CSqlCursor::Select(std::string_view columns, std::string_view condition, const qv::DbParams& params,
                        std::string_view order) {
  return Open(SelectStatement(columns, condition, order), params);
}

bool CSqlCursor::SelectEach(std::string_view columns, std::string_view condition, const qv::DbParams& params,
                            std::string_view order, const std::function<void(const CSqlRow&)>& visit) {
  // Rows go only to the visitor, so result_ stays empty afterwards and a MoveNext then answers
  // SQL_FAILED.
  Close();
  return Queried(session_ != nullptr &&
                 session_->ForEachRow(SelectStatement(columns, condition, order), params,
                                      [&](qv::DbRowValues values) { visit(CSqlRow(values)); }));
}

bool CSqlCursor::SelectFirst(std::string_view columns, std::string_view condition, const qv::DbParams& params,
                             std::string_view order) {
  // A failed Select skips MoveNext; a query with no rows gives SQL_END_OF_ROWS, which is positive,
  // so nothing is shown and the call answers false.
  return Select(columns, condition, params, order) && MoveNext() == SQL_OK;
}

bool CSqlCursor::SelectById(std::string_view columns, int64_t id) {
  // With keyColumn_ "Id" the condition is "Id = ?", with the id bound.
  return SelectFirst(columns, keyColumn_ + " = ?", {id});
}

bool CSqlCursor::OpenQuery(std::string_view sql, const qv::DbParams& params) { return Open(sql, params); }

int32_t CSqlCursor::ExecuteCommand(std::string_view sql, const qv::DbParams& params) {
  if (session_ != nullptr && session_->Execute(sql, params)) return SQL_OK;
  // Only the first error record decides the code; a constraint error gives
  // SQL_CONSTRAINT_VIOLATION (-2), which is still negative and so counts as a failure in
  // CheckResult.
  const bool constraint = session_ != nullptr && !session_->Errors().empty() &&
                          session_->Errors().front().category == qv::DbErrorCategory::Constraint;
  return Failure(constraint ? SQL_CONSTRAINT_VIOLATION : SQL_FAILED);
}

bool CSqlCursor::Execute(std::string_view sql, const qv::DbParams& params) {
  // CheckResult turns SQL_OK into 0 and any negative code into -1, showing the failure.
  return CheckResult(ExecuteCommand(sql, params), true) == 0;
}

std::string CSqlCursor::DeleteStatement(std::string_view condition) const {
  return "DELETE FROM " + table_ + " WHERE " + std::string(condition);
}

bool CSqlCursor::DeleteWhere(std::string_view condition, const qv::DbParams& params) {
  return Execute(DeleteStatement(condition), params);
}

bool CSqlCursor::DeleteById(int64_t id) { return Execute(DeleteStatement(keyColumn_ + " = ?"), {id}); }

int64_t CSqlCursor::InsertReturningId(std::string_view sql, const qv::DbParams& params) {
  // Having no session counts as a failed insert.
  const std::optional<int64_t> id = session_ != nullptr ? session_->InsertReturningId(sql, params) : std::nullopt;
  if (id) return *id;
  CheckResult(Failure(SQL_FAILED), true);
  return 0;
}

int32_t CSqlCursor::MoveFirst() {
  // Resetting fetched_ to 0 puts the cursor before the first row, so the MoveNext below lands on
  // row 1.
  fetched_ = 0;
  return MoveNext();
}

int32_t CSqlCursor::MoveNext() {
  // With no result, the failure is shown unless the failure that left no result was shown already
  // (errorShown_).
  if (!result_) {
    CheckResult(SQL_FAILED, true);
    return SQL_FAILED;
  }
  // With 2 rows, successive moves set fetched_ to 1 and then 2, and the third move reaches the
  // end.
  if (fetched_ < result_->rows.size()) {
    ++fetched_;
    return SQL_OK;
  }
  // Past the end fetched_ becomes size + 1 (3 for 2 rows), so Value finds no current row and
  // further moves keep answering the end.
  fetched_ = result_->rows.size() + 1;
  return SQL_END_OF_ROWS;
}

void CSqlCursor::Close() {
  result_.reset();
  fetched_ = 0;
}

int CSqlCursor::CheckResult(int32_t result, bool report) {
  // Both 0 and the positive end-of-rows code are successes here.
  if (result >= 0) return 0;
  if (report && !errorShown_) {
    ShowProviderError(errors_);
    errorShown_ = true;
  }
  return -1;
}

const std::string* CSqlCursor::Value(int column) const {
  // A fetched_ of 0 means the cursor is before the first row; a fetched_ above the size means it
  // is past the end.
  if (!result_ || fetched_ == 0 || fetched_ > result_->rows.size()) return nullptr;
  // The current row is fetched_ - 1: after the first move, fetched_ is 1 and the row read is
  // rows[0].
  const std::vector<std::string>& row = result_->rows[fetched_ - 1];
  if (column < 1 || static_cast<size_t>(column) > row.size()) return nullptr;
  return &row[column - 1];
}

CString CSqlCursor::GetColumnText(int column) const {
  const std::string* value = Value(column);
  return value != nullptr ? CString(*value) : CString();
}

LONG CSqlCursor::GetLong(int column) const {
  const std::string* value = Value(column);
  return LongOf(value != nullptr ? std::string_view(*value) : std::string_view());
}

int64_t CSqlCursor::GetInt64(int column) const {
  const std::string* value = Value(column);
  return Int64Of(value != nullptr ? std::string_view(*value) : std::string_view());
}

bool CSqlCursor::GetColumnBool(int column) const {
  const CString text = GetColumnText(column);
  // An empty text, as NULL reads, differs from both and so gives true.
  return text != "0" && text != "False";
}

uint16_t CSqlCursor::GetColumnDatum(int column) const {
  const CString text = GetColumnText(column);
  // The empty text (NULL) answers 0 without calling CDatum::Parse.
  if (text.IsEmpty()) return 0;
  return CDatum().Parse(text);
}

CBetrag CSqlCursor::GetColumnBetrag(int column, bool euro) const {
  CBetrag amount;
  // The currency is appended to the text, so "12.50" with euro set is parsed as "12.50 EUR".
  amount.Parse(std::string(GetColumnText(column)) + (euro ? " EUR" : " DM"));
  return amount;
}

size_t CSqlCursor::GetColumnBytes(int column, std::span<uint8_t> target) const {
  const std::string* value = Value(column);
  return value != nullptr ? BytesOf(*value, target) : 0;
}

bool CSqlCursor::SetColumnFromText(int column, std::string_view text) {
  // Passing the Value check guarantees that fetched_ and column index a real cell for the write
  // below.
  if (Value(column) == nullptr) return false;
  result_->rows[fetched_ - 1][column - 1] = text;
  return true;
}

std::string CSqlCursor::InCondition(std::string_view expression, std::span<const LONG> ids, qv::DbParams& params) {
  // "0=1" is never true, so an empty list selects nothing instead of producing "in ()".
  if (ids.empty()) return "0=1";
  std::string condition = std::string(expression) + " in (";
  for (size_t i = 0; i < ids.size(); ++i) {
    condition += i == 0 ? "?" : ", ?";
    // Ids are appended to params, so any placeholders before the in-list must already be in
    // params; ids {5, 7} give "x in (?, ?)" with 5 and 7 added.
    params.emplace_back(int64_t{ids[i]});
  }
  return condition + ")";
}

std::string CSqlCursor::ZeroToTheCent(std::string_view amount) {
  // With -1.4e-14 the test is true, with 0.01 it is false.
  return "ABS(" + std::string(amount) + ") < 0.005";
}

std::string FormatHexLiteral(std::span<const uint8_t> bytes) {
  return qv::BinaryText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}
