/*
 * Runs CSqlCursor against each back end the fixture is instantiated for, SQLite and PostgreSQL,
 * through a session whose statements are recorded. The tests cover the typed column readers on
 * NULL, bad text and out-of-range columns, and hex round trips of byte blocks. They also check
 * moving over held results and row-by-row callbacks, statements that leave the held row alone, and
 * bound values that never appear in the SQL text. Escaped case-insensitive prefix search, id
 * lists, new ids from inserts, and how each failure reaches the error list once complete the set.
 * Rows drains a cursor into text rows for comparison.
 */
#include "data/SqlCursor.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <string>
#include <vector>

#include "base/Datum.h"
#include "data/tests/CursorTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv {
namespace {

class SqlCursorTest : public test::BackEndCursorTest {
 protected:
  // The error record's text, which names the back end and its own code and message.
  std::string ErrorText(const char* sqlite, const char* postgres) const {
    // Each back end reports its own code and wording, so the expected error text is picked by the
    // test parameter.
    return GetParam() == test::BackEnd::Sqlite ? sqlite : postgres;
  }
};

// Every row of the cursor's result, columns 1 to `columns` as texts.
std::vector<std::vector<std::string>> Rows(CSqlCursor& cursor, int columns) {
  std::vector<std::vector<std::string>> rows;
  // MoveNext reads from the row after the current one, so a cursor already standing on its first
  // row yields only the rows after it; columns count from 1.
  while (cursor.MoveNext() == SQL_OK) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 1; c <= columns; ++c) row.emplace_back(std::string_view(cursor.GetColumnText(c)));
  }
  return rows;
}

TEST_P(SqlCursorTest, TypedReadersOfTexts) {
  CSqlCursor cursor;
  // A single row of texts shows how each typed reader converts. GetLong reads a leading number: '
  // 12.9x' gives 12, 'abc' gives 0, and a value beyond 32 bits gives INT32_MAX. GetColumnBool is
  // false for '0' and 'False' and true for '-42'. A date followed by a time reads as the date
  // alone.
  ASSERT_TRUE(cursor.OpenQuery("SELECT NULL, '-42', ' 12.9x', '0', 'False', '17.09.2008', '17.09.2008 14:30:00', "
                               "'1234.5', '-0.05', 'abc', '99999999999'"));
  ASSERT_EQ(cursor.MoveNext(), SQL_OK);

  // NULL: true as a flag, 0 as a number, a date and an amount.
  EXPECT_EQ(cursor.GetColumnText(1), "");
  EXPECT_TRUE(cursor.GetColumnBool(1));
  EXPECT_EQ(cursor.GetLong(1), 0);
  EXPECT_EQ(cursor.GetColumnDatum(1), 0);
  EXPECT_EQ(cursor.GetColumnBetrag(1, true).GetAmount(), 0);

  EXPECT_EQ(cursor.GetLong(2), -42);
  EXPECT_EQ(cursor.GetLong(3), 12);
  EXPECT_EQ(cursor.GetLong(10), 0);
  EXPECT_EQ(cursor.GetLong(11), INT32_MAX);
  EXPECT_FALSE(cursor.GetColumnBool(4));
  EXPECT_FALSE(cursor.GetColumnBool(5));
  EXPECT_TRUE(cursor.GetColumnBool(2));

  CDatum date;
  EXPECT_EQ(cursor.GetColumnDatum(6), date.Make(17, 9, 2008));
  EXPECT_EQ(cursor.GetColumnDatum(7), date.Make(17, 9, 2008));

  // The flag picks the currency, and amounts hold the value times 100: true reads 1234.5 as a euro
  // amount of 123450, false reads -0.05 as DM -5.
  const CBetrag euro = cursor.GetColumnBetrag(8, true);
  EXPECT_EQ(euro.GetAmount(), 123450);
  EXPECT_TRUE(euro.IsEuro());
  const CBetrag dm = cursor.GetColumnBetrag(9, false);
  EXPECT_EQ(dm.GetAmount(), -5);
  EXPECT_EQ(dm.GetCurrency(), CBetrag::kDM);
  EXPECT_EQ(cursor.GetColumnBetrag(10, true).GetAmount(), 0);

  // Columns outside the result read as empty.
  for (const int column : {0, -1, 12}) {
    EXPECT_EQ(cursor.GetColumnText(column), "") << column;
    EXPECT_TRUE(cursor.GetColumnBool(column)) << column;
    EXPECT_EQ(cursor.GetLong(column), 0) << column;
  }
}

TEST_P(SqlCursorTest, BytesRoundTripThroughTheirHexText) {
  std::array<uint8_t, 480> block{};
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  // Each byte becomes two lower-case digits after '0x': 480 bytes give 2 + 960 = 962 characters,
  // and bytes i * 7 start 00, 07, 0e, 15.
  const std::string hex = FormatHexLiteral(block);
  EXPECT_EQ(hex.size(), 962u);
  EXPECT_EQ(hex.substr(0, 10), "0x00070e15");
  EXPECT_EQ(FormatHexLiteral(std::array<uint8_t, 2>{0x0a, 0xff}), "0x0aff");

  CSqlCursor cursor("QVRechnungsansatz", "ID");
  // The hex text is bound as a value. GetColumnBytes decodes it both from the held row and from
  // the row SelectEach passes to its callback.
  const int64_t id = cursor.InsertReturningId("INSERT INTO QVRechnungsansatz (Daten) VALUES (?)", {hex});
  ASSERT_TRUE(cursor.SelectById("Daten", id));
  std::array<uint8_t, 480> read{};
  EXPECT_EQ(cursor.GetColumnBytes(1, read), 480u);
  EXPECT_EQ(read, block);
  read = {};
  EXPECT_TRUE(cursor.SelectEach("Daten", "ID = ?", {id}, {},
                                [&](const CSqlRow& row) { EXPECT_EQ(row.GetColumnBytes(1, read), 480u); }));
  EXPECT_EQ(read, block);

  // At most the target's size; no further than the digits go; other texts change nothing.
  ASSERT_TRUE(cursor.OpenQuery("SELECT '0x0aff', '0x0a', '0x', 'abcd', '0x0g', NULL"));
  ASSERT_EQ(cursor.MoveNext(), SQL_OK);
  std::array<uint8_t, 3> small{1, 2, 3};
  // A one-byte span takes only 0x0a of 0x0aff and leaves the other bytes alone; '0x0a' fills one
  // of the three bytes and reports 1.
  EXPECT_EQ(cursor.GetColumnBytes(1, std::span(small).first(1)), 1u);
  EXPECT_EQ(small, (std::array<uint8_t, 3>{0x0a, 2, 3}));
  EXPECT_EQ(cursor.GetColumnBytes(2, small), 1u);
  for (const int column : {3, 4, 5, 6}) {
    small = {1, 2, 3};
    EXPECT_EQ(cursor.GetColumnBytes(column, small), 0u) << column;
    EXPECT_EQ(small, (std::array<uint8_t, 3>{1, 2, 3})) << column;
  }
}

TEST_P(SqlCursorTest, MovesOverTheWholeResult) {
  CSqlCursor cursor("QVAuftrag", "ID");
  // Four rows, three of them numbered A with sections out of order, so the tests see both the sort
  // by Abschnitt and a result holding several rows.
  ASSERT_TRUE(cursor.Execute("INSERT INTO QVAuftrag (Nummer, Abschnitt) VALUES ('A', 2), ('A', 0), ('A', 1), "
                             "('B', 0)"));

  // An empty result: no first row, and no message.
  EXPECT_FALSE(cursor.SelectFirst("ID", "Nummer = ?", {"C"}));
  // No rows and no error: the one error counted at the end comes from a later call.
  EXPECT_EQ(cursor.MoveNext(), SQL_END_OF_ROWS);

  // The first row, then the rows after it: the result is not limited to one row.
  ASSERT_TRUE(cursor.SelectFirst("Abschnitt, Nummer", "Nummer = ?", {"A"}, "Abschnitt"));
  EXPECT_EQ(cursor.GetColumnText(1), "0");
  EXPECT_EQ(Rows(cursor, 1), (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
  EXPECT_EQ(cursor.MoveNext(), SQL_END_OF_ROWS);
  EXPECT_EQ(cursor.GetColumnText(1), "");  // no current row after the end
  // MoveFirst returns to the first held row, so the result stays readable after the end has been
  // reached.
  EXPECT_EQ(cursor.MoveFirst(), SQL_OK);
  EXPECT_EQ(cursor.GetColumnText(2), "A");

  // Select stands before the first row.
  ASSERT_TRUE(cursor.Select("count(*)"));
  EXPECT_EQ(cursor.GetColumnText(1), "");
  EXPECT_EQ(cursor.MoveNext(), SQL_OK);
  EXPECT_EQ(cursor.GetColumnText(1), "4");

  // Row by row, read in place: the same rows; the held result is dropped.
  std::vector<std::vector<std::string>> visited;
  // SelectEach hands each row to the callback in turn and keeps no result, so the MoveNext after
  // it fails. Column 3 lies beyond the two selected columns and reads as empty.
  ASSERT_TRUE(cursor.SelectEach("Abschnitt, Nummer", "Nummer = ?", {"A"}, "Abschnitt", [&](const CSqlRow& row) {
    visited.push_back({std::to_string(row.GetLong(1)), std::string(row.GetColumnText(2)),
                       std::string(row.GetColumnText(3))});
  }));
  EXPECT_EQ(visited, (std::vector<std::vector<std::string>>{{"0", "A", ""}, {"1", "A", ""}, {"2", "A", ""}}));
  EXPECT_LT(cursor.MoveNext(), 0);

  cursor.Close();
  EXPECT_EQ(cursor.GetColumnText(1), "");
  // Only the failed MoveNext after SelectEach is reported; the empty SelectFirst and the reads
  // past the end stay silent.
  ASSERT_EQ(Errors().size(), 1u);  // the move without a result
}

// The statements run without disturbing the held result, and DeleteById reports success even
// though no row has id 99. SetColumnFromText changes only the held copy. It succeeds for an
// existing column on the current row, and fails for column 0, for a column past the result, and
// after the end.
TEST_P(SqlCursorTest, StatementsLeaveTheCurrentRowAloneAndItCanBeChangedInMemory) {
  CSqlCursor order("QVAuftrag", "ID");
  ASSERT_TRUE(order.Execute("INSERT INTO QVAuftrag (Nummer, Abschnitt, Festpreis) VALUES ('A', 0, 10), ('A', 1, 20)"));
  ASSERT_TRUE(order.SelectFirst("ID, Festpreis", "Nummer = ?", {"A"}, "Abschnitt"));

  // DbDecimal{25050} is bound as 250.50; the second cursor below reads the stored value back as
  // 250.5, which shows the UPDATE reached the table while the held row stayed at 10.
  ASSERT_TRUE(order.Execute("UPDATE QVAuftrag SET Festpreis = ? WHERE ID = ?", {DbDecimal{25050}, int64_t{1}}));
  EXPECT_NE(order.InsertReturningId("INSERT INTO QVAuftrag (Nummer) VALUES (?)", {"B"}), 0);
  EXPECT_TRUE(order.DeleteWhere("Nummer = ?", {"B"}));
  EXPECT_TRUE(order.DeleteById(99));
  EXPECT_EQ(order.GetColumnText(2), "10");  // the result read at the select

  EXPECT_TRUE(order.SetColumnFromText(2, "250.5"));
  EXPECT_FALSE(order.SetColumnFromText(3, "x"));
  EXPECT_FALSE(order.SetColumnFromText(0, "x"));
  EXPECT_EQ(order.MoveNext(), SQL_OK);
  EXPECT_EQ(order.GetColumnText(2), "20");
  EXPECT_EQ(order.MoveFirst(), SQL_OK);
  EXPECT_EQ(order.GetColumnText(2), "250.5");
  EXPECT_EQ(order.MoveNext(), SQL_OK);
  EXPECT_EQ(order.MoveNext(), SQL_END_OF_ROWS);
  EXPECT_FALSE(order.SetColumnFromText(1, "x"));  // no current row

  CSqlCursor check("QVAuftrag", "ID");
  ASSERT_TRUE(check.Select("Festpreis", {}, {}, "ID"));
  EXPECT_EQ(Rows(check, 1), (std::vector<std::vector<std::string>>{{"250.5"}, {"20"}}));
}

TEST_P(SqlCursorTest, ValuesAreBoundAndRoundTripUnchanged) {
  // Quotes, a percent sign and a backslash escape are bound rather than spliced in; the loop at
  // the end checks that no recorded statement contains their text or any quote character.
  if (GetParam() == test::BackEnd::Postgres) GTEST_SKIP() << "reads back through SQLite's unicode() and length()";
  const std::string name = "Meier's 50%";
  const std::string text = "Zeile mit ' und \\u03b1";
  const std::string number = "08/15 'A'";

  CSqlCursor ansatz("QVRechnungsansatz", "ID");
  const int64_t ansatzId =
      ansatz.InsertReturningId("INSERT INTO QVRechnungsansatz (Ansatznr, Ansatzname) VALUES (?, ?)",
                               {int64_t{1}, name});
  ASSERT_TRUE(ansatz.SelectFirst("ID, Ansatzname", "Ansatzname = ?", {name}));
  EXPECT_EQ(ansatz.GetLong(1), ansatzId);
  EXPECT_EQ(ansatz.GetColumnText(2), name);

  CSqlCursor texts("QVRechnungstext", "ID");
  const int64_t textId = texts.InsertReturningId("INSERT INTO QVRechnungstext (Text) VALUES (?)", {text});
  // 16 plain characters come before the escape, so a length of 17 shows it was stored as one
  // character; unicode at position 17 gives 0x3b1 = 945.
  ASSERT_TRUE(texts.SelectById("Text, length(Text), unicode(substr(Text, 17))", textId));
  EXPECT_EQ(texts.GetColumnText(1), text);
  // The escape is stored as the character itself.
  EXPECT_EQ(texts.GetColumnText(2), "17");
  EXPECT_EQ(texts.GetColumnText(3), "945");
  ASSERT_TRUE(texts.Execute("UPDATE QVRechnungstext SET Text = ? WHERE ID = ?", {text + text, textId}));
  ASSERT_TRUE(texts.SelectById("Text", textId));
  EXPECT_EQ(texts.GetColumnText(1), text + text);

  CSqlCursor orders("QVAuftrag", "ID");
  ASSERT_TRUE(orders.Execute("INSERT INTO QVAuftrag (Nummer) VALUES (?)", {number}));
  ASSERT_TRUE(orders.SelectFirst("Nummer", "Nummer = ?", {number}));
  EXPECT_EQ(orders.GetColumnText(1), number);
  EXPECT_TRUE(orders.DeleteWhere("Nummer = ?", {number}));
  EXPECT_FALSE(orders.SelectFirst("Nummer", "Nummer = ?", {number}));

  EXPECT_TRUE(Errors().empty());
  ASSERT_FALSE(recording->statements.empty());
  for (const std::string& sql : recording->statements)
    for (const std::string_view value : {std::string_view("Meier"), std::string_view("Zeile"),
                                         std::string_view("08/15"), std::string_view("'")})
      EXPECT_EQ(sql.find(value), std::string::npos) << sql;
}

// The typed text is escaped and followed by '%', so '50%' matches only names that start with those
// characters, not '500 Stück', '5050' or 'x50%'. LikeIgnoringCase lets 'mü' match both Müller
// spellings but not 'Mueller'. No recorded statement contains '50%', which shows the pattern was
// bound.
TEST_P(SqlCursorTest, TypedSearchFindsItsTextLiterallyAtTheStartIgnoringCase) {
  CSqlCursor cursor("QVAdresse", "ID");
  for (const std::string_view name : {"50% Rabatt"_cp, "500 Stück"_cp, "5050"_cp, "x50%"_cp, "Müller"_cp,
                                     "MÜLLER-Lüdenscheidt"_cp, "Mueller"_cp})
    ASSERT_TRUE(cursor.Execute("INSERT INTO QVAdresse (Kurzname) VALUES (?)", {std::string(name)}));

  const std::string condition = GetDbSession()->LikeIgnoringCase("Kurzname");
  const struct {
    std::string_view typed;
    std::vector<std::vector<std::string>> found;
  } cases[] = {
      {"50%", {{"50% Rabatt"}}},
      {"mü"_cp, {{std::string("MÜLLER-Lüdenscheidt"_cp)}, {std::string("Müller"_cp)}}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(cursor.Select("Kurzname", condition, {DbSession::EscapeLike(c.typed) + "%"}, "Kurzname"));
    EXPECT_EQ(Rows(cursor, 1), c.found) << c.typed;
  }
  for (const std::string& sql : recording->statements) EXPECT_EQ(sql.find("50%"), std::string::npos) << sql;
}

TEST_P(SqlCursorTest, IdListsBindOnePlaceholderPerId) {
  CSqlCursor cursor("QVAuftrag", "ID");
  ASSERT_TRUE(cursor.Execute("INSERT INTO QVAuftrag (ID, Nummer) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));

  // InCondition appends one value per id after the values already in params, so the 'x' bound for
  // Nummer stays first. An empty list gives the always-false 0=1 and adds nothing.
  DbParams params{"x"};
  const std::vector<LONG> ids{3, 1};
  const std::string condition = CSqlCursor::InCondition("ID", ids, params);
  EXPECT_EQ(condition, "ID in (?, ?)");
  ASSERT_TRUE(cursor.Select("Nummer", "Nummer <> ? AND " + condition, params, "ID"));
  EXPECT_EQ(Rows(cursor, 1), (std::vector<std::vector<std::string>>{{"A"}, {"C"}}));

  DbParams none;
  EXPECT_EQ(CSqlCursor::InCondition("ID", {}, none), "0=1");
  EXPECT_TRUE(none.empty());
  ASSERT_TRUE(cursor.Select("Nummer", CSqlCursor::InCondition("ID", {}, none)));
  EXPECT_EQ(cursor.MoveNext(), SQL_END_OF_ROWS);
}

TEST_P(SqlCursorTest, InsertsGiveTheirOwnNewIdsAndAFailedInsertNone) {
  const struct {
    std::string_view table, key, column;
  } tables[] = {
      {"QVRechnungsansatz", "ID", "Ansatzname"}, {"QVRechnungstext", "ID", "Text"},
      {"QVArtikel", "artikelID", "Bezeichnung"}, {"QVKaufArtikel", "ID", "RechPosition"},
      {"QVLeistungsverzeichnisse", "lvID", "lvName"},
  };
  // Tables filled to different heights, so that an id taken from another table shows.
  int height = 1;
  for (const auto& t : tables) {
    CSqlCursor cursor(t.table, t.key);
    const std::string insert = "INSERT INTO " + std::string(t.table) + " (" + std::string(t.column) + ") VALUES (?)";
    for (int n = 1; n <= height; ++n) {
      const std::string value = std::string(t.table) + " " + std::to_string(n);
      const int64_t id = cursor.InsertReturningId(insert, {value});
      EXPECT_EQ(id, n) << t.table;
      ASSERT_TRUE(cursor.SelectById(t.column, id)) << t.table;
      EXPECT_EQ(cursor.GetColumnText(1), value);
    }
    ++height;
  }

  // A deleted newest id is not issued again.
  CSqlCursor texts("QVRechnungstext", "ID");
  ASSERT_TRUE(texts.DeleteById(2));
  EXPECT_EQ(texts.InsertReturningId("INSERT INTO QVRechnungstext (Text) VALUES (?)", {"neu"}), 3);

  // An article that does not exist: no id, and the failure is shown once.
  CSqlCursor bought("QVKaufArtikel", "ID");
  // ArtikelID 99 names no article, so the foreign key fails; InsertReturningId returns 0 and the
  // failure appears once, in the back end's wording.
  EXPECT_EQ(bought.InsertReturningId("INSERT INTO QVKaufArtikel (ArtikelID) VALUES (?)", {int64_t{99}}), 0);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], ErrorText("SQLite [787]:\nFOREIGN KEY constraint failed\n",
                                   "PostgreSQL [23503]:\ninsert or update on table \"qvkaufartikel\" violates foreign key "
                                   "constraint \"qvkaufartikel_artikelid_fkey\"\n"));
}

TEST_P(SqlCursorTest, AFailedStatementIsShownOnce) {
  CSqlCursor cursor("QVAuftrag", "ID");
  // After the failed Select, CheckResult(SQL_FAILED, true) returns -1 and MoveNext fails, but only
  // one message appears. SQL_OK and SQL_END_OF_ROWS both map to 0.
  EXPECT_FALSE(cursor.Select("Nichtda"));
  EXPECT_EQ(cursor.CheckResult(SQL_FAILED, true), -1);
  EXPECT_LT(cursor.MoveNext(), 0);
  EXPECT_EQ(Errors(), (std::vector<std::string>{ErrorText("SQLite [1]:\nno such column: Nichtda\n",
                                                          "PostgreSQL [42703]:\ncolumn \"nichtda\" does not exist\n")}));
  EXPECT_EQ(cursor.CheckResult(SQL_OK, true), 0);
  EXPECT_EQ(cursor.CheckResult(SQL_END_OF_ROWS, true), 0);

  // A statement failing on a later row is a failed statement, not a short result.
  ASSERT_TRUE(cursor.Execute("INSERT INTO QVAuftrag (Abschnitt) VALUES (1), (2), (-9223372036854775807 - 1)"));
  EXPECT_FALSE(cursor.Select("abs(Abschnitt)", {}, {}, "ID"));
  EXPECT_LT(cursor.MoveNext(), 0);
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[1], ErrorText("SQLite [1]:\ninteger overflow\n", "PostgreSQL [22003]:\nbigint out of range\n"));
  EXPECT_FALSE(cursor.SelectEach("abs(Abschnitt)", {}, {}, "ID", [](const CSqlRow&) {}));
  ASSERT_EQ(Errors().size(), 3u);
  EXPECT_EQ(Errors()[2], Errors()[1]);
}

TEST_P(SqlCursorTest, AConstraintViolationIsLeftToTheCaller) {
  CSqlCursor articles("QVArtikel", "artikelID");
  const int64_t article = articles.InsertReturningId("INSERT INTO QVArtikel (Bezeichnung) VALUES (?)", {"Pflock"});
  ASSERT_TRUE(articles.Execute("INSERT INTO QVKaufArtikel (ArtikelID) VALUES (?)", {article}));

  // ExecuteCommand returns SQL_CONSTRAINT_VIOLATION without showing anything, leaving the decision
  // to the caller. CheckResult then shows it once, even when called twice, and DeleteById shows
  // its own message.
  const int32_t result = articles.ExecuteCommand("DELETE FROM QVArtikel WHERE artikelID = ?", {article});
  EXPECT_EQ(result, SQL_CONSTRAINT_VIOLATION);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(articles.CheckResult(result, true), -1);
  EXPECT_EQ(articles.CheckResult(result, true), -1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{ErrorText(
                          "SQLite [787]:\nFOREIGN KEY constraint failed\n",
                          "PostgreSQL [23503]:\nupdate or delete on table \"qvartikel\" violates foreign key constraint "
                          "\"qvkaufartikel_artikelid_fkey\" on table \"qvkaufartikel\"\n")}));
  EXPECT_FALSE(articles.DeleteById(article));
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_P(SqlCursorTest, WithoutAResultOrASessionCallsFail) {
  CSqlCursor cursor("QVAuftrag", "ID");
  // MoveFirst and MoveNext without a result both return SQL_FAILED, and the two calls add a single
  // 'unknown error'.
  EXPECT_EQ(cursor.MoveFirst(), SQL_FAILED);
  EXPECT_EQ(cursor.MoveNext(), SQL_FAILED);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"unknown error"}));

  SetDbSessionForTests(nullptr);  // as before the database is opened
  CSqlCursor early("QVAuftrag", "ID");
  EXPECT_FALSE(early.Select("ID"));
  EXPECT_FALSE(early.Execute("DELETE FROM QVAuftrag"));
  EXPECT_EQ(early.InsertReturningId("INSERT INTO QVAuftrag (Nummer) VALUES (?)", {"A"}), 0);
  // Without a session, Select, Execute and InsertReturningId each fail and add one 'unknown
  // error', three more for four in all.
  EXPECT_EQ(Errors().size(), 4u);
  EXPECT_EQ(Errors().back(), "unknown error");
}

TEST_P(SqlCursorTest, AHeldResultDoesNotLockOutAnotherConnection) {
  if (GetParam() == test::BackEnd::Postgres) GTEST_SKIP() << "writes through a second SQLite connection";
  CSqlCursor order("QVAuftrag", "ID");
  ASSERT_TRUE(order.Execute("INSERT INTO QVAuftrag (Nummer, Abschnitt) VALUES ('A', 0), ('A', 1)"));
  // The cursor's rows are read at the select. A second SQLite connection with a busy timeout of 0
  // must then write at once, while the cursor still returns its held row with Abschnitt 1 and a
  // new select sees 10.
  ASSERT_TRUE(order.SelectFirst("ID, Abschnitt", "Nummer = ?", {"A"}, "Abschnitt"));

  // The host's connection, which would fail at once rather than wait for a lock.
  sqlite3* host = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &host, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(host, 0);
  EXPECT_EQ(sqlite3_exec(host, "UPDATE QVAuftrag SET Abschnitt = Abschnitt + 10", nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(host);
  sqlite3_close(host);

  EXPECT_EQ(order.MoveNext(), SQL_OK);
  EXPECT_EQ(order.GetColumnText(2), "1");
  ASSERT_TRUE(order.SelectFirst("Abschnitt", "Nummer = ?", {"A"}, "Abschnitt"));
  EXPECT_EQ(order.GetColumnText(1), "10");
}

// Every test above runs once per back end, and GetParam tells which one.
QV_INSTANTIATE_FOR_BACK_ENDS(SqlCursorTest);

}  // namespace
}  // namespace qv
