#pragma once
// The statements of the SQL-filled combo. The typed text and the key are always
// bound; the where clause carries its own parameters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DbSession.h"

namespace qv {

// "SQLNames": table, key column, display columns; split at ";" when the text holds
// one (display expressions may then contain commas), else at ",".
std::vector<std::string> SplitDBComboNames(std::string_view text);

// The where clause of a combo: SQL text and the values its placeholders take.
struct DBComboCondition {
  std::string sql;
  DbParams params;

  // Appends "AND sql" (no AND on an empty clause); never parenthesised, since the
  // clause may carry "GROUP BY ... HAVING ...".
  void Add(std::string_view condition, const DbParams& values);
};

struct DBComboStatement {
  std::string sql;
  DbParams params;
};

// The statement of a search for the typed text: a prefix search on the first display
// column, or "*text" anywhere in any display column; "*" and "" list every row.
// Needs at least three names.
DBComboStatement BuildDBComboSearch(const std::vector<std::string>& names,
                                    const DBComboCondition& where, std::string_view search);

// The statement that finds the row of a key; ignores the where clause. Needs at least
// two names.
DBComboStatement BuildDBComboLookup(const std::vector<std::string>& names, int32_t key);

}  // namespace qv
