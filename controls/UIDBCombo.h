#pragma once
// CUIDBCombo: the combo that chooses a database row by typing. The description names the
// table, the key column and the display columns ("SQLNames"); the user types the
// beginning of the first display value, or "*" and any part of any display value, and
// the combo lists the matching rows in the order the user reads them. The value is the
// chosen row's key. Owners narrow the rows with a where clause of SQL text and values.
//
// The statements are pure functions: the typed text and the key are always bound, and
// the where clause carries its own parameters.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ZANComboBtn.h"
#include "platform/db/DbSession.h"

class CSqlCursor;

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

class CUIDBCombo : public ZANComboBtn {
  DECLARE_DYNCREATE(CUIDBCombo)

 public:
  CUIDBCombo();
  ~CUIDBCombo() override;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIDBCombo::CreateUIObject; }

  // Without a search text the row of foundKey (the where clause does not apply), else a
  // new search. False without a row, after a statement the database refused, and with
  // too few names (reported once per set of names).
  bool FetchFirst(const char* search, CString& foundText, int32_t& foundKey) override;
  // The next row of the last search; false unless the last FetchFirst found a row.
  bool FetchNext(const char* search, CString& foundText, int32_t& foundKey) override;
  // The owner (the form) translates every key, Enter included.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The next search uses the new clause.
  void SetWhereClause(std::string_view sql, const qv::DbParams& params = {});
  // Adds "AND sql" to the clause (no AND to an empty one).
  void AddCondition(std::string_view sql, const qv::DbParams& params = {});
  const qv::DBComboCondition& GetWhereClause() const { return where_; }
  // Table, key column and display columns, in place of those of the description.
  void SetNames(std::vector<std::string> names);
  const std::vector<std::string>& GetNames() const { return names_; }
  // Kept for the owners that set it: results are read whole whatever it says.
  void SetReadOnlyFlag(bool on) { readOnly_ = on; }
  bool GetReadOnlyFlag() const { return readOnly_; }

 protected:
  bool ButtonSeesMouse() const override { return false; }
  afx_msg int OnCreate(LPCREATESTRUCT create);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether there are as many names as needed; else reports it once.
  bool HasNames(size_t needed);
  // The found key and text of the cursor's row.
  void ReadRow(const char* search, CString& foundText, int32_t& foundKey) const;

  std::unique_ptr<CSqlCursor> cursor_;
  std::vector<std::string> names_;
  qv::DBComboCondition where_;
  bool readOnly_ = false;
  bool namesReported_ = false;
};
