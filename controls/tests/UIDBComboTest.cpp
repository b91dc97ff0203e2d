#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "controls/UIDBCombo.h"

namespace {

using qv::DbParams;

const std::vector<std::string> kNames{"T", "K", "A", "B"};

// The bound values as texts; numbers prefixed with "#".
std::vector<std::string> Texts(const DbParams& params) {
  std::vector<std::string> texts;
  for (const qv::DbParam& param : params) {
    if (const auto* text = std::get_if<std::string>(&param))
      texts.push_back(*text);
    else if (const auto* number = std::get_if<int64_t>(&param))
      texts.push_back("#" + std::to_string(*number));
    else
      texts.push_back("?");
  }
  return texts;
}

struct SearchCase {
  const char* where;
  const char* search;
  const char* sql;
  std::vector<std::string> patterns;
};

TEST(UIDBComboStatementTest, SearchStatementsBindTheTypedText) {
  const SearchCase cases[] = {
      {"", "Ab", "SELECT K, A, B FROM T WHERE ((A like ? ESCAPE '\\')) order by A", {"Ab%"}},
      {"", "*ab",
       "SELECT K, A, B FROM T WHERE ((A like ? ESCAPE '\\') OR (B like ? ESCAPE '\\')) order by A",
       {"%ab%", "%ab%"}},
      {"W", "Ab", "SELECT K, A, B FROM T WHERE W AND ((A like ? ESCAPE '\\')) order by A", {"Ab%"}},
      {"", "*", "SELECT K, A, B FROM T order by A", {}},
      {"", "", "SELECT K, A, B FROM T order by A", {}},
      {"W", "*", "SELECT K, A, B FROM T WHERE W order by A", {}},
      {"W", "", "SELECT K, A, B FROM T WHERE W order by A", {}},
      {"", "O'B%_", "SELECT K, A, B FROM T WHERE ((A like ? ESCAPE '\\')) order by A", {"O'B\\%\\_%"}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " / " + c.search);
    const qv::DBComboStatement statement = qv::BuildDBComboSearch(kNames, {c.where, {}}, c.search);
    EXPECT_EQ(statement.sql, c.sql);
    EXPECT_EQ(Texts(statement.params), c.patterns);
  }
}

TEST(UIDBComboStatementTest, KeyLookupBindsTheKeyAndIgnoresTheWhereClause) {
  const qv::DBComboStatement statement = qv::BuildDBComboLookup(kNames, 7);
  EXPECT_EQ(statement.sql, "SELECT K, A, B FROM T where K = ?");
  EXPECT_EQ(Texts(statement.params), std::vector<std::string>{"#7"});
}

TEST(UIDBComboStatementTest, WhereClauseParametersComeBeforeTheSearchPattern) {
  qv::DBComboCondition where;
  where.Add("Art = ?", {int64_t{3}});
  EXPECT_EQ(where.sql, "Art = ?");  // no leading AND on an empty clause
  where.Add("Jahr > ?", {int64_t{2020}});
  EXPECT_EQ(where.sql, "Art = ? AND Jahr > ?");
  const qv::DBComboStatement statement = qv::BuildDBComboSearch(kNames, where, "x");
  EXPECT_EQ(statement.sql,
            "SELECT K, A, B FROM T WHERE Art = ? AND Jahr > ? AND ((A like ? ESCAPE '\\')) order by A");
  EXPECT_EQ(Texts(statement.params), (std::vector<std::string>{"#3", "#2020", "x%"}));
}

TEST(UIDBComboStatementTest, NamesSplitAtSemicolonsWhenTheTextHoldsOne) {
  EXPECT_EQ(qv::SplitDBComboNames("T;K;A, B;C"), (std::vector<std::string>{"T", "K", "A, B", "C"}));
  EXPECT_EQ(qv::SplitDBComboNames("T,K,A"), (std::vector<std::string>{"T", "K", "A"}));
}

}  // namespace
