/*
 * Builds the database combo's SQL and pages through its results. SplitDBComboNames turns
 * "SQLNames" into table, key and display columns, and OnCreate reads them together with the where
 * clause. FetchFirst builds either a search statement or a key lookup, opens a cursor and keeps it
 * in cursor_, and FetchNext moves that same cursor on. ReadRow turns the current row into the key
 * and the tab-joined display text.
 */
#include "controls/UIDBCombo.h"

#include "base/MsgPipe.h"
#include "data/SqlCursor.h"

namespace qv {

namespace {

// "SELECT K, A, B FROM T"
std::string SelectClause(const std::vector<std::string>& names) {
  std::string sql = "SELECT ";
  for (size_t i = 1; i < names.size(); ++i) {
    if (i > 1) sql += ", ";
    sql += names[i];
  }
  sql += " FROM ";
  sql += names[0];
  return sql;
}

// Each term carries one placeholder. ESCAPE declares the backslash as the escape character of the
// LIKE pattern.
std::string LikeTerm(const std::string& column) { return "(" + column + " like ? ESCAPE '\\')"; }

}  // namespace

std::vector<std::string> SplitDBComboNames(std::string_view text) {
  // "T;K;A,B" gives {"T","K","A,B"}. An empty text gives one empty name, and two adjacent
  // separators give an empty name between them.
  const char separator = text.find(';') != std::string_view::npos ? ';' : ',';
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    names.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return names;
}

void DBComboCondition::Add(std::string_view condition, const DbParams& values) {
  if (!sql.empty()) sql += " AND ";
  sql += condition;
  // Values are appended in clause order, so they line up with the placeholders.
  params.insert(params.end(), values.begin(), values.end());
}

DBComboStatement BuildDBComboSearch(const std::vector<std::string>& names,
                                    const DBComboCondition& where, std::string_view search) {
  DBComboStatement statement{SelectClause(names), {}};
  // The combo's where clause is copied, so a search never changes it. Its values come first, ahead
  // of the search values, just as its text comes first.
  DBComboCondition condition = where;
  std::string terms;
  DbParams values;
  // "*ab" gives one LIKE '%ab%' per display column joined by OR. "ab" gives names[2] LIKE 'ab%'. A
  // lone "*" has length 1 and adds no term.
  if (search.size() > 1 && search[0] == '*') {
    const std::string pattern = "%" + DbSession::EscapeLike(search.substr(1)) + "%";
    for (size_t i = 2; i < names.size(); ++i) {
      if (i > 2) terms += " OR ";
      terms += LikeTerm(names[i]);
      values.emplace_back(pattern);
    }
  } else if (!search.empty() && search != "*") {
    terms = LikeTerm(names[2]);
    values.emplace_back(DbSession::EscapeLike(search) + "%");
  }
  if (!terms.empty()) condition.Add("(" + terms + ")", values);
  if (!condition.sql.empty()) statement.sql += " WHERE " + condition.sql;
  statement.sql += " order by " + names[2] + " COLLATE " + qv::kGermanCollation;
  statement.params = std::move(condition.params);
  return statement;
}

DBComboStatement BuildDBComboLookup(const std::vector<std::string>& names, int32_t key) {
  return {SelectClause(names) + " where " + names[1] + " = ?", {DbParams::value_type{int64_t{key}}}};
}

}  // namespace qv

IMPLEMENT_DYNCREATE(CUIDBCombo, ZANComboBtn)

BEGIN_MESSAGE_MAP(CUIDBCombo, ZANComboBtn)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
// Found texts are cut to this many characters.
constexpr int kLongestFoundText = 127;
}  // namespace

CUIDBCombo::CUIDBCombo() = default;

CUIDBCombo::~CUIDBCombo() = default;

CUIWnd* CUIDBCombo::CreateUIObject() { return new CUIDBCombo; }

// Read-only flag and cursor are reset before the base creates the window.
int CUIDBCombo::OnCreate(LPCREATESTRUCT create) {
  const std::optional<CString> names = GetProperty("SQLNames");
  SetNames(names ? qv::SplitDBComboNames(names->GetString()) : std::vector<std::string>{});
  const std::optional<CString> where = GetProperty("SQLWhereClause");
  SetWhereClause(where ? where->GetString() : "");
  readOnly_ = false;
  cursor_.reset();
  return ZANComboBtn::OnCreate(create);
}

void CUIDBCombo::SetNames(std::vector<std::string> names) {
  names_ = std::move(names);
  namesReported_ = false;
}

void CUIDBCombo::SetWhereClause(std::string_view sql, const qv::DbParams& params) {
  where_ = {std::string(sql), params};
}

void CUIDBCombo::AddCondition(std::string_view sql, const qv::DbParams& params) { where_.Add(sql, params); }

bool CUIDBCombo::HasNames(size_t needed) {
  if (names_.size() >= needed) return true;
  // Reported once until SetNames clears namesReported_.
  if (!namesReported_) {
    namesReported_ = true;
    CTMsgPipeHandler::GetCurrent().Error("Control (id=%d): SQLNames unvollst\xE4ndig", GetDlgCtrlID());
  }
  return false;
}

bool CUIDBCombo::FetchFirst(const char* search, CString& foundText, int32_t& foundKey) {
  // The old cursor is dropped first, so FetchNext fails after a FetchFirst that found nothing. A
  // search needs three names and a lookup two. For a lookup, foundKey is both the input and the
  // output.
  cursor_.reset();
  if (!HasNames(search ? 3 : 2)) return false;
  const qv::DBComboStatement statement =
      search ? qv::BuildDBComboSearch(names_, where_, search) : qv::BuildDBComboLookup(names_, foundKey);
  auto cursor = std::make_unique<CSqlCursor>();
  if (!cursor->OpenQuery(statement.sql, statement.params) || cursor->MoveFirst() != SQL_OK) return false;
  cursor_ = std::move(cursor);
  ReadRow(search, foundText, foundKey);
  return true;
}

bool CUIDBCombo::FetchNext(const char* search, CString& foundText, int32_t& foundKey) {
  if (!cursor_ || cursor_->MoveNext() != SQL_OK) return false;
  ReadRow(search, foundText, foundKey);
  return true;
}

void CUIDBCombo::ReadRow(const char* search, CString& foundText, int32_t& foundKey) const {
  // Column 1 is the key. With a "*" search the search text leads: "*ab" with display texts "Meier"
  // and "Bonn" gives "*ab\tMeier\tBonn".
  foundKey = static_cast<int32_t>(cursor_->GetLong(1));
  CString text;
  if (search && search[0] == '*') {
    text = search;
    text += '\t';
  }
  const int lastColumn = static_cast<int>(names_.size()) - 1;
  for (int column = 2; column <= lastColumn; ++column) {
    if (column > 2) text += '\t';
    text += cursor_->GetColumnText(column);
  }
  foundText = text.Left(kLongestFoundText);
}

BOOL CUIDBCombo::PreTranslateMessage(MSG* msg) {
  CWnd* owner = GetOwner();
  // Without an owner, nothing is translated.
  return owner ? owner->PreTranslateMessage(msg) : FALSE;
}
