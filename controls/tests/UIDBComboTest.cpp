/*
 * Checks the database combo in two layers. First the statement builders are compared against the
 * exact SQL text and bound parameters they produce. Then CUIDBCombo controls of the form
 * "DBCombos" are driven against a fresh office database holding five addresses. The names list is
 * read as table, key column and display columns, as the SELECT texts show. Found turns FetchFirst
 * and FetchNext into a list of row texts, and ErrorTexts collects the error packets from the
 * message box sink, so each fixture test compares what the user would see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "controls/QVTable.h"
#include "controls/UIDBCombo.h"
#include "controls/tests/ProductFormTest.h"
#include "data/DataSource.h"
#include "data/SqlCursor.h"
#include "forms/UIClassFactory.h"
#include "forms/UICtrl.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/tests/TestSupport.h"

namespace uidb_combo_test {

namespace {

using qv::DbParams;

// Table, key column and display columns, in the order the builders read them: the expected SQL
// selects K, A, B from T and sorts by A, the first display column.
const std::vector<std::string> kNames{"T", "K", "A", "B"};

// The bound values as texts; numbers prefixed with "#".
std::vector<std::string> Texts(const DbParams& params) {
  std::vector<std::string> texts;
  for (const qv::DbParam& param : params) {
    // The "#" prefix keeps the number 7 apart from the text "7" in comparisons, and "?" stands for
    // any other alternative so that it fails a comparison instead of being skipped.
    if (const auto* text = std::get_if<std::string>(&param))
      texts.push_back(*text);
    else if (const auto* number = std::get_if<int64_t>(&param))
      texts.push_back("#" + std::to_string(*number));
    else
      texts.push_back("?");
  }
  return texts;
}

// One row of the statement table: the where clause and typed search as given, the exact SQL
// expected, and the LIKE patterns expected to be bound, in order.
struct SearchCase {
  const char* where;
  const char* search;
  const char* sql;
  std::vector<std::string> patterns;
};

TEST(UIDBComboStatementTest, SearchStatementsBindTheTypedText) {
  // A plain search binds the text plus %, a prefix match on the first display column. A leading *
  // makes it a contains search, %ab%, on both display columns joined by OR. A bare * or an empty
  // search adds no LIKE and binds nothing. Typed % and _ get a backslash to match the ESCAPE
  // clause, so "O'B%_" binds O'B\%\_%, and the quote travels as a parameter rather than in the
  // SQL.
  const SearchCase cases[] = {
      {"", "Ab", "SELECT K, A, B FROM T WHERE ((A like ? ESCAPE '\\')) order by A COLLATE GERMAN1252", {"Ab%"}},
      {"", "*ab",
       "SELECT K, A, B FROM T WHERE ((A like ? ESCAPE '\\') OR (B like ? ESCAPE '\\')) order by A COLLATE GERMAN1252",
       {"%ab%", "%ab%"}},
      {"W", "Ab", "SELECT K, A, B FROM T WHERE W AND ((A like ? ESCAPE '\\')) order by A COLLATE GERMAN1252", {"Ab%"}},
      {"", "*", "SELECT K, A, B FROM T order by A COLLATE GERMAN1252", {}},
      {"", "", "SELECT K, A, B FROM T order by A COLLATE GERMAN1252", {}},
      {"W", "*", "SELECT K, A, B FROM T WHERE W order by A COLLATE GERMAN1252", {}},
      {"W", "", "SELECT K, A, B FROM T WHERE W order by A COLLATE GERMAN1252", {}},
      {"", "O'B%_", "SELECT K, A, B FROM T WHERE ((A like ? ESCAPE '\\')) order by A COLLATE GERMAN1252",
       {"O'B\\%\\_%"}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " / " + c.search);
    // {c.where, {}} builds a condition from the SQL text alone, with no parameters of its own.
    const qv::DBComboStatement statement = qv::BuildDBComboSearch(kNames, {c.where, {}}, c.search);
    EXPECT_EQ(statement.sql, c.sql);
    EXPECT_EQ(Texts(statement.params), c.patterns);
  }
}

TEST(UIDBComboStatementTest, KeyLookupBindsTheKeyAndIgnoresTheWhereClause) {
  // The key is bound as a number under "where K = ?". The fixture test below shows that a combo's
  // own where clause is left out here too.
  const qv::DBComboStatement statement = qv::BuildDBComboLookup(kNames, 7);
  EXPECT_EQ(statement.sql, "SELECT K, A, B FROM T where K = ?");
  EXPECT_EQ(Texts(statement.params), std::vector<std::string>{"#7"});
}

TEST(UIDBComboStatementTest, WhereClauseParametersComeBeforeTheSearchPattern) {
  // Add appends a fragment together with its parameters; only later calls join with AND.
  qv::DBComboCondition where;
  where.Add("Art = ?", {int64_t{3}});
  EXPECT_EQ(where.sql, "Art = ?");  // no leading AND on an empty clause
  where.Add("Jahr > ?", {int64_t{2020}});
  EXPECT_EQ(where.sql, "Art = ? AND Jahr > ?");
  const qv::DBComboStatement statement = qv::BuildDBComboSearch(kNames, where, "x");
  EXPECT_EQ(statement.sql,
            "SELECT K, A, B FROM T WHERE Art = ? AND Jahr > ? AND ((A like ? ESCAPE '\\')) "
            "order by A COLLATE GERMAN1252");
  // Parameters follow their placeholders from left to right: both where values first, then the
  // search pattern.
  EXPECT_EQ(Texts(statement.params), (std::vector<std::string>{"#3", "#2020", "x%"}));
}

TEST(UIDBComboStatementTest, NamesSplitAtSemicolonsWhenTheTextHoldsOne) {
  // When the text holds a semicolon, that is the only separator, so "A, B" stays one name; without
  // one, commas split.
  EXPECT_EQ(qv::SplitDBComboNames("T;K;A, B;C"), (std::vector<std::string>{"T", "K", "A, B", "C"}));
  EXPECT_EQ(qv::SplitDBComboNames("T,K,A"), (std::vector<std::string>{"T", "K", "A"}));
}

// The combos of the form "DBCombos" on an office database whose addresses are
// 1 Abel Hans (Bonn), 2 abt Maria (Köln), 3 O'Brien Sean (Bonn), 4 Zander Gabi (Bonn),
// 5 Meier Abraham (Köln).
class UIDBComboTest : public qv::test::ProductFormTest {
 protected:
  // The form description is loaded once per suite, and each test opens "DBCombos" from it.
  static void SetUpTestSuite() {
    ProductFormTest::SetUpTestSuite();
    ASSERT_EQ(LoadUIDescription(QV_CONTROLS_DBCOMBO_FIXTURE), 0);
  }
  void SetUp() override {
    ProductFormTest::SetUp();
    const std::string path = folder.Path("office.db");
    // Each test builds its own database in its own temporary folder, so rows inserted by one test
    // never reach another.
    qv::test::CreateOfficeDatabase(path);
    session = qv::test::OpenSession(path);
    ASSERT_TRUE(session);
    // The session is installed before the form is opened below, so the combos can query it.
    SetDbSessionForTests(session.get());
    CSqlCursor cursor;
    ASSERT_TRUE(cursor.Execute(
        "INSERT INTO QVAdresse (ID, Nachname, Vorname, Ort) VALUES (1, 'Abel', 'Hans', 'Bonn'), "
        "(2, 'abt', 'Maria', 'K\xF6ln'), (3, 'O''Brien', 'Sean', 'Bonn'), (4, 'Zander', 'Gabi', 'Bonn'), "
        "(5, 'Meier', 'Abraham', 'K\xF6ln')"));
    Open("DBCombos");
  }
  void TearDown() override {
    ProductFormTest::TearDown();
    // The base tear-down runs while the session is still installed; clearing it afterwards means
    // nothing keeps a pointer to the session member that is destroyed with the fixture.
    SetDbSessionForTests(nullptr);
  }
  // 501 is the default combo; the form also has 502 and 503, which are used below.
  CUIDBCombo& Combo(int id = 501) { return Get<CUIDBCombo>(id); }
  // The found texts of a search, or of the row of a key when search is null.
  std::vector<std::string> Found(const char* search, int id = 501, int32_t key = 0) {
    std::vector<std::string> found;
    CString text;
    // With a null search, FetchFirst looks up the key, and the loop stops after one row because
    // the while condition tests search first. With a search, rows are fetched until FetchNext
    // reports none. An empty list means the first fetch found nothing.
    if (!Combo(id).FetchFirst(search, text, key)) return found;
    do found.emplace_back(text.GetString());
    while (search && Combo(id).FetchNext(search, text, key));
    return found;
  }
  std::vector<std::string> ErrorTexts() const {
    std::vector<std::string> texts;
    // Only MSG_ERROR packets count; other kinds from the same sink are skipped.
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) texts.emplace_back(packet.text);
    return texts;
  }

  qv::test::TempDir folder;
  std::unique_ptr<qv::DbSession> session;
};

TEST_F(UIDBComboTest, SearchesFindRowsByTheBoundTextInTheOrderTheUserReads) {
  struct Case {
    const char* search;
    std::vector<std::string> found;
  };
  // Rows sort without regard to case, so Abel comes before abt. A * search prefixes each text with
  // the typed text and a tab. A contains search matches either column, so Meier Abraham is found
  // by his first name. "A%" finds nothing because the % is escaped and no name holds it literally.
  const Case cases[] = {
      {"AB", {"Abel\tHans", "abt\tMaria"}},
      {"*AB", {"*AB\tAbel\tHans", "*AB\tabt\tMaria", "*AB\tMeier\tAbraham", "*AB\tZander\tGabi"}},
      {"O'B", {"O'Brien\tSean"}},
      {"*", {"*\tAbel\tHans", "*\tabt\tMaria", "*\tMeier\tAbraham", "*\tO'Brien\tSean", "*\tZander\tGabi"}},
      {"A%", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    EXPECT_EQ(Found(c.search), c.found);
  }
  // Key 3 returns the O'Brien row without any search prefix.
  EXPECT_EQ(Found(nullptr, 501, 3), std::vector<std::string>{"O'Brien\tSean"});
  EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(UIDBComboTest, WhereClausesNarrowSearchesButNotTheKeyLookup) {
  CUIDBCombo& combo = Combo();
  // The condition binds "Bonn" as a parameter, so the * search below keeps only the three Bonn
  // rows.
  combo.AddCondition("Ort = ?", {std::string("Bonn")});
  EXPECT_EQ(combo.GetWhereClause().sql, "Ort = ?");  // no leading AND
  EXPECT_EQ(Found("*"), (std::vector<std::string>{"*\tAbel\tHans", "*\tO'Brien\tSean", "*\tZander\tGabi"}));
  combo.AddCondition("Vorname <> ?", {std::string("Hans")});
  // The second condition is joined with AND: of the *AB matches in Bonn, Abel is excluded by first
  // name, which leaves only Zander.
  EXPECT_EQ(Found("*AB"), std::vector<std::string>{"*AB\tZander\tGabi"});

  // Combo 503 takes a literal condition from its description and has one display column, so each
  // text holds one field after the prefix.
  EXPECT_EQ(Combo(503).GetWhereClause().sql, "Ort = 'Bonn'");  // from the description
  EXPECT_EQ(Found("*", 503), (std::vector<std::string>{"*\tAbel", "*\tO'Brien", "*\tZander"}));
  // Row 2 does not satisfy the described condition but is still found, because key lookups skip
  // the where clause.
  EXPECT_EQ(Found(nullptr, 503, 2), std::vector<std::string>{"abt"});
}

TEST_F(UIDBComboTest, FoundTextsAreCutAt127AndATextKeyReadsAsItsLeadingNumber) {
  CSqlCursor cursor;
  // A 200-character last name is the only one containing "NNN"; its found text comes back cut to
  // 127 characters.
  ASSERT_TRUE(cursor.Execute("INSERT INTO QVAdresse (ID, Nachname, Vorname) VALUES (9, ?, 'x')",
                             {std::string(200, 'N')}));
  EXPECT_EQ(Found("NNN"), std::vector<std::string>{std::string(127, 'N')});
  // With Ort as the key column, the key is read from text. "Bonn" has no leading digits, so it
  // reads as 0; key starts at -1 to prove that it was written.
  Combo().SetNames({"QVAdresse", "Ort", "Nachname"});
  CString text;
  int32_t key = -1;
  ASSERT_TRUE(Combo().FetchFirst("Abel", text, key));
  EXPECT_EQ(key, 0);  // "Bonn"
}

TEST_F(UIDBComboTest, EndAfterASearchWithoutRowsOrAfterARefusedStatementFetchesNothing) {
  // One clause matches no rows and the database refuses the other; in both cases End leaves the
  // list empty and FetchNext returns false.
  for (const char* where : {"1 = 0", "no such column = 1"}) {
    SCOPED_TRACE(where);
    Combo().SetWhereClause(where);
    ::SetFocus(Item(501));
    PumpDialog();
    Press(VK_END);
    EXPECT_EQ(Combo().GetCount(), 0);
    CString text;
    int32_t key = 0;
    EXPECT_FALSE(Combo().FetchNext("", text, key));
  }
}

TEST_F(UIDBComboTest, TooFewNamesGiveOneErrorNamingTheControlAndNoRow) {
  // Combo 502 is described with too few names for a search. Typing, End and Delete each try one,
  // yet only one error is reported, and it names the control id.
  TypeInto(Item(502), "a");
  Press(VK_END);
  Press(VK_DELETE);
  EXPECT_EQ(Get<CUIDBCombo>(502).GetCount(), 0);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Control (id=502): SQLNames unvollst\xE4ndig"});
  // Two names still look keys up.
  EXPECT_EQ(Found(nullptr, 502, 4), std::vector<std::string>{""});
}

TEST_F(UIDBComboTest, AKeyboardSelectionInAFormGivesOneModifyComplete) {
  ::SetFocus(Item(501));
  PumpDialog();
  // F4 fills the list with all five rows and Down selects the second, abt with key 2.
  // Notifications are cleared before Return, so only the confirmation's codes are checked: exactly
  // one ModifyComplete and no Modify.
  Press(VK_F4);
  EXPECT_EQ(Combo().GetCount(), 5);
  Press(VK_DOWN);
  dialog.notifications.clear();
  Press(VK_RETURN);
  EXPECT_EQ(dialog.CodesFor(Item(501)), (std::vector<int32_t>{kNotifyModifyComplete}));
  CFeldInhalt value;
  EXPECT_EQ(Combo().GetValue(value), 0);
  EXPECT_EQ(value.GetKey(), 2);
  EXPECT_EQ(value.GetText(), "abt\tMaria");
}

// With free input each confirmation of a selection reports one Modify.
class FreeInputDBCombo : public CUIDBCombo {
 public:
  // Setting freeInput_ in the constructor is the only change from the base combo.
  FreeInputDBCombo() { freeInput_ = true; }
  static CUIWnd* Create() { return new FreeInputDBCombo; }
  // Returns this class's own Create rather than the base one.
  UICreateFunction GetCreateFunction() const override { return &FreeInputDBCombo::Create; }
};

TEST_F(UIDBComboTest, InAFormASelectionIsConfirmedOnceThoughTheComboAlsoReflectsItsNotifications) {
  // The open form is destroyed first. Registering the subclass under the base class name means
  // that reopening builds a FreeInputDBCombo for every CUIDBCombo in the description.
  dialog.DestroyWindow();
  GetUIClassFactory().RegisterClass(&FreeInputDBCombo::Create, "CUIDBCombo");
  Open("DBCombos");
  ::SetFocus(Item(501));
  PumpDialog();
  Press(VK_F4);
  Press(VK_DOWN);
  dialog.notifications.clear();
  Press(VK_RETURN);
  const std::vector<int32_t> codes = dialog.CodesFor(Item(501));
  // The combo reflects its notifications back, yet the form must count exactly one Modify and one
  // ModifyComplete for the confirmation.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kNotifyModify), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kNotifyModifyComplete), 1);
}

TEST_F(UIDBComboTest, TheProductTableAndTheComboAreMadeByTheirClassNames) {
  for (const char* name : {"CUIDBCombo", "CQVTable"}) {
    SCOPED_TRACE(name);
    CUICtrl description;
    description.SetUIClass(name);
    CUIWnd* object = nullptr;
    bool created = false;
    // Resolve returns 0 on success and sets created when it built a new object. That object
    // belongs to the test, which releases it below.
    ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
    ASSERT_TRUE(created);
    EXPECT_TRUE(std::string(name) == "CQVTable" ? dynamic_cast<CQVTable*>(object) != nullptr
                                                : dynamic_cast<CUIDBCombo*>(object) != nullptr);
    object->Release();
  }
}

}  // namespace

}  // namespace uidb_combo_test
