#include "controls/UIDBCombo.h"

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

std::string LikeTerm(const std::string& column) { return "(" + column + " like ? ESCAPE '\\')"; }

}  // namespace

std::vector<std::string> SplitDBComboNames(std::string_view text) {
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
  params.insert(params.end(), values.begin(), values.end());
}

DBComboStatement BuildDBComboSearch(const std::vector<std::string>& names,
                                    const DBComboCondition& where, std::string_view search) {
  DBComboStatement statement{SelectClause(names), {}};
  DBComboCondition condition = where;
  std::string terms;
  DbParams values;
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
  statement.sql += " order by " + names[2];
  statement.params = std::move(condition.params);
  return statement;
}

DBComboStatement BuildDBComboLookup(const std::vector<std::string>& names, int32_t key) {
  return {SelectClause(names) + " where " + names[1] + " = ?", {DbParams::value_type{int64_t{key}}}};
}

}  // namespace qv
