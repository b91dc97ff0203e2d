/*
 * Runs SqliteSession against a fresh office database that each fixture test builds in its own
 * temporary folder. It covers how stored values read back as text, bound texts, the case-blind
 * LIKE helper, error records and their categories, the one-statement rule, HasColumn, reuse of
 * compiled statements, transactions, surrogate escapes, the dialect helpers and which files Open
 * refuses. Query and Insert report the first error together with the statement, then hand back
 * empty rows or id 0, so a test goes on to its later checks.
 */
#include "platform/db/SqliteSession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class SqliteSessionTest : public testing::Test {
 protected:
  // The schema file is built before it is opened, and a failed open stops the test here rather
  // than at the first use of db_.
  void SetUp() override {
    path_ = folder_.Path("office.db");
    test::CreateOfficeDatabase(path_);
    db_ = test::OpenSession(path_);
    ASSERT_TRUE(db_);
  }

  Rows Query(std::string_view sql, const DbParams& params = {}) {
    const auto result = db_->Execute(sql, params);
    EXPECT_TRUE(result) << sql << ": " << (db_->Errors().empty() ? "" : db_->Errors()[0].message);
    return result ? result->rows : Rows{};
  }

  int64_t Insert(std::string_view sql, const DbParams& params) {
    const auto id = db_->InsertReturningId(sql, params);
    EXPECT_TRUE(id) << sql << ": " << (db_->Errors().empty() ? "" : db_->Errors()[0].message);
    return id.value_or(0);
  }

  // Declared before db_, the folder is destroyed after the session, so the file is closed before
  // its folder is removed.
  test::TempDir folder_;
  std::string path_;
  std::unique_ptr<SqliteSession> db_;
};

// As the reads show, DbDecimal counts hundredths: 123450 reads "1234.5", 1200 reads "12", and 10
// plus 20 hundredths sums to "0.3". A column left unset reads as empty text, and a blob reads as
// 0x followed by its hex digits.
TEST_F(SqliteSessionTest, ValuesReadInTheirFixedTextForms) {
  Insert("INSERT INTO QVAuftrag (Nummer, Objekt, Abschnitt, Festpreis, Bodenwert, gesperrt_seit) "
         "VALUES (?, ?, ?, ?, ?, ?)",
         {"2008-09-17", "Grüße \\u03b1"_cp.data(), int64_t{-42}, DbDecimal{123450}, DbDecimal{1200},
          DbDate{2008, 9, 17}});
  Insert("INSERT INTO QVVorgang (Datum, Ende) VALUES (?, ?)",
         {DbDate{2008, 9, 17, 14, 30, 0}, "2008-09-17 00:00:00"});
  Insert("INSERT INTO QVBuchung (Betrag, buchen) VALUES (?, ?)", {DbDecimal{10}, int64_t{1}});
  Insert("INSERT INTO QVBuchung (Betrag) VALUES (?)", {DbDecimal{20}});
  Insert("INSERT INTO QVNebenkosten (Datum) VALUES (?)", {DbDate{2008, 9, 17}});
  // Two dates make MAX compare them, and the aggregate still reads in date form.
  Insert("INSERT INTO QVNebenkosten (Datum) VALUES (?)", {DbDate{2008, 1, 2}});

  const struct {
    std::string_view sql;
    std::string_view text;
  } cases[] = {
      {"SELECT Gebäudewert FROM QVAuftrag"_cp, ""},
      {"SELECT Abschnitt FROM QVAuftrag", "-42"},
      {"SELECT Festpreis FROM QVAuftrag", "1234.5"},
      {"SELECT Bodenwert FROM QVAuftrag", "12"},
      {"SELECT SUM(Betrag) FROM QVBuchung", "0.3"},
      {"SELECT buchen FROM QVBuchung ORDER BY ID", "1"},
      {"SELECT buchen FROM QVBuchung ORDER BY ID DESC", "0"},
      {"SELECT gesperrt_seit FROM QVAuftrag", "17.09.2008"},
      {"SELECT Datum FROM QVVorgang", "17.09.2008 14:30:00"},
      {"SELECT Ende FROM QVVorgang", "17.09.2008"},
      {"SELECT MAX(Datum) FROM QVNebenkosten", "17.09.2008"},
      {"SELECT Objekt FROM QVAuftrag", "Grüße \\u03b1"_cp},
      {"SELECT x'0aff'", "0x0aff"},
      // An ISO text in a text column is no date.
      {"SELECT Nummer FROM QVAuftrag", "2008-09-17"},
  };
  for (const auto& c : cases) {
    const Rows rows = Query(c.sql);
    ASSERT_FALSE(rows.empty()) << c.sql;
    EXPECT_EQ(rows[0][0], c.text) << c.sql;
  }
  // Read back, ü and ß are single 1252 bytes, and the α reads as its escape again. In the next
  // check, length 7 counts "Grüße", the blank and one α, whose code point is 945.
  EXPECT_EQ(Query("SELECT Objekt FROM QVAuftrag")[0][0], "Gr\xFC\xDF" "e \\u03b1");
  // The escape was stored as the character itself.
  EXPECT_EQ(Query("SELECT length(Objekt), unicode(substr(Objekt, 7)) FROM QVAuftrag"),
            (Rows{{"7", "945"}}));
}

TEST_F(SqliteSessionTest, BoundTextsRoundTripUnchanged) {
  const std::string name = "Meier's 50%";
  const std::string text = "Zeile mit ' und \\u03b1\r\nzweite Zeile";
  const std::string number = "08/15 'A'";
  const int64_t ansatz = Insert("INSERT INTO QVRechnungsansatz (typ, Ansatzname) VALUES (?, ?)", {int64_t{0}, name});
  const int64_t textId = Insert("INSERT INTO QVRechnungstext (Text) VALUES (?)", {text});
  Insert("INSERT INTO QVAuftrag (Nummer) VALUES (?)", {number});

  EXPECT_EQ(Query("SELECT Ansatzname FROM QVRechnungsansatz WHERE ID = ?", {ansatz}), (Rows{{name}}));
  EXPECT_EQ(Query("SELECT Text, instr(Text, char(945)) > 0 FROM QVRechnungstext WHERE ID = ?", {textId}),
            (Rows{{text, "1"}}));
  EXPECT_EQ(Query("SELECT Nummer FROM QVAuftrag WHERE Nummer = ?", {number}), (Rows{{number}}));
}

// EscapeLike makes %, _ and the backslash in the typed text literal, so the appended % is the only
// wildcard. "50%" finds "50% Rabatt" but not "500 Stück", "5050" or "x50%", and "a_" misses "axb".
// Case is ignored for umlauts too, yet "mü" never matches "Mueller".
TEST_F(SqliteSessionTest, LikePrefixSearchTakesTheTextLiterallyAndIgnoresCase) {
  for (const std::string_view name : {"50% Rabatt"_cp, "500 Stück"_cp, "5050"_cp, "x50%"_cp, "Müller"_cp,
                                     "MÜLLER-Lüdenscheidt"_cp, "Mueller"_cp, "a_b"_cp, "axb"_cp, "c\\d"_cp, "cd"_cp})
    Insert("INSERT INTO QVAdresse (Kurzname) VALUES (?)", {std::string(name)});

  // The helper gives a condition with one placeholder, which each case binds to its pattern.
  const std::string sql =
      "SELECT Kurzname FROM QVAdresse WHERE " + db_->LikeIgnoringCase("Kurzname") + " ORDER BY ID";
  const struct {
    std::string_view typed;
    std::vector<std::string> found;
  } cases[] = {
      {"50%", {"50% Rabatt"}},
      {"mü"_cp, {std::string("Müller"_cp), std::string("MÜLLER-Lüdenscheidt"_cp)}},
      {"MÜ"_cp, {std::string("Müller"_cp), std::string("MÜLLER-Lüdenscheidt"_cp)}},
      {"STÜ"_cp, {}},
      {"500 STÜCK"_cp, {std::string("500 Stück"_cp)}},
      {"a_", {"a_b"}},
      {"c\\", {"c\\d"}},
  };
  for (const auto& c : cases) {
    Rows expected;
    for (const auto& name : c.found) expected.push_back({name});
    EXPECT_EQ(Query(sql, {DbSession::EscapeLike(c.typed) + "%"}), expected) << c.typed;
  }
  // "%" in the pattern matches any run, also inside the text.
  EXPECT_EQ(Query(sql, {"%l%sch%"}), (Rows{{std::string("MÜLLER-Lüdenscheidt"_cp)}}));
}

TEST_F(SqliteSessionTest, FailedInsertGivesNoId) {
  const int64_t article = Insert("INSERT INTO QVArtikel (Bezeichnung) VALUES (?)", {"Pflock"});
  Insert("INSERT INTO QVKaufArtikel (ArtikelID) VALUES (?)", {article});

  // No article has this id, so the insert breaks the foreign key and is reported as a Constraint
  // error.
  EXPECT_FALSE(db_->InsertReturningId("INSERT INTO QVKaufArtikel (ArtikelID) VALUES (?)", {article + 100}));
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].category, DbErrorCategory::Constraint);
  // An insert that adds no row does not report the previous row's id either.
  EXPECT_FALSE(db_->InsertReturningId("INSERT INTO QVKaufArtikel (ArtikelID) SELECT artikelID FROM QVArtikel WHERE 0"));
  // The empty INSERT ... SELECT also leaves exactly one error record, and the count shows that
  // only the first purchase was stored.
  EXPECT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(Query("SELECT count(*) FROM QVKaufArtikel"), (Rows{{"1"}}));
}

TEST_F(SqliteSessionTest, FailuresAreReportedAsOneRecordEach) {
  // Each failure leaves one record naming SQLite, the code, a category and the engine's message.
  EXPECT_FALSE(db_->Execute("SELECT Nichtda FROM QVAuftrag"));
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].source, "SQLite");
  EXPECT_EQ(db_->Errors()[0].code, "1");
  EXPECT_EQ(db_->Errors()[0].category, DbErrorCategory::Other);
  EXPECT_EQ(db_->Errors()[0].message, "no such column: Nichtda");
  // A misspelt quoted name is an error too, not a string.
  EXPECT_FALSE(db_->Execute("SELECT \"#Auftragsnr\" FROM QVAuftrag"));
  EXPECT_EQ(db_->Errors()[0].message, "no such column: #Auftragsnr");
  // Non-ASCII names come back in 1252.
  EXPECT_FALSE(db_->Execute("SELECT Gebäudewerte FROM QVAuftrag"_cp));
  EXPECT_EQ(db_->Errors()[0].message, "no such column: Gebäudewerte"_cp);

  // The next successful call clears the records.
  Query("SELECT 1");
  EXPECT_TRUE(db_->Errors().empty());
}

TEST_F(SqliteSessionTest, DeletingAnArticleInUseIsAConstraintViolation) {
  const int64_t used = Insert("INSERT INTO QVArtikel (Bezeichnung) VALUES (?)", {"Grenzstein"});
  const int64_t unused = Insert("INSERT INTO QVArtikel (Bezeichnung) VALUES (?)", {"Pflock"});
  Insert("INSERT INTO QVKaufArtikel (ArtikelID) VALUES (?)", {used});

  // A purchase still refers to the used article, so deleting it breaks the foreign key, while the
  // unused article goes without error.
  EXPECT_FALSE(db_->Execute("DELETE FROM QVArtikel WHERE artikelID = ?", {used}));
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].category, DbErrorCategory::Constraint);
  EXPECT_EQ(db_->Errors()[0].code, "787");
  EXPECT_TRUE(db_->Execute("DELETE FROM QVArtikel WHERE artikelID = ?", {unused}));
  EXPECT_EQ(Query("SELECT artikelID FROM QVArtikel"), (Rows{{std::to_string(used)}}));
}

// The other session's open transaction blocks the write. The 50 ms busy timeout set on db_ lets
// the insert wait only that long before it fails as Busy.
TEST_F(SqliteSessionTest, AWriteLockHeldElsewhereIsReportedAsBusy) {
  auto other = test::OpenSession(path_);
  ASSERT_TRUE(other->Begin());
  Query("PRAGMA busy_timeout = 50");
  EXPECT_FALSE(db_->Execute("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"B"}));
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].category, DbErrorCategory::Busy);
  EXPECT_TRUE(other->Rollback());
}

TEST_F(SqliteSessionTest, OnlyOneStatementWithMatchingParametersRuns) {
  Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"F"});

  // Two statements are refused before either runs, so row F is still there afterwards. An empty
  // statement between semicolons, a missing or surplus parameter, and a text holding only a
  // comment fail too.
  EXPECT_FALSE(db_->Execute("DELETE FROM QVFirma; DELETE FROM QVGemarkung"));
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].message, "more than one statement");
  EXPECT_FALSE(db_->Execute("SELECT 1;; SELECT 2"));
  EXPECT_FALSE(db_->Execute("SELECT Kurzname FROM QVFirma WHERE Kurzname = ?"));
  EXPECT_FALSE(db_->Execute("SELECT Kurzname FROM QVFirma", {"F"}));
  EXPECT_FALSE(db_->Execute("  -- nur ein Kommentar"));
  EXPECT_EQ(Query("SELECT Kurzname FROM QVFirma"), (Rows{{"F"}}));

  // A closing semicolon, blanks and comments are no second statement.
  EXPECT_EQ(Query("SELECT Kurzname FROM QVFirma; -- Firmen\n ; "), (Rows{{"F"}}));
}

// old_layout.sql builds the older table layout. Names match regardless of case, and a table that
// does not exist has no columns. Both tables are empty, so the answer must come from the
// catalogue, not from rows.
TEST_F(SqliteSessionTest, HasColumnAsksTheCatalogueOfEmptyTables) {
  const std::string oldPath = folder_.Path("old.db");
  test::CreateOfficeDatabase(oldPath, "old_layout.sql");
  const auto old = test::OpenSession(oldPath);
  ASSERT_TRUE(old);

  const struct {
    std::string_view table, column;
    bool inNew, inOld;
  } cases[] = {
      {"QVAuftrag", "#Firma", true, false},
      {"QVAdresse", "Vorname", true, false},
      {"qvadresse", "VORNAME", true, false},
      {"QVAdresse", "Name1", false, true},
      {"QVAuftragsart", "#Firma", true, true},
      {"QVTätigkeitsart"_cp, "besonders", true, true},
      {"QVNirgends", "ID", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db_->HasColumn(c.table, c.column), c.inNew) << c.table << "." << c.column;
    EXPECT_EQ(old->HasColumn(c.table, c.column), c.inOld) << c.table << "." << c.column;
  }
  EXPECT_EQ(Query("SELECT count(*) FROM QVAdresse"), (Rows{{"0"}}));
}

// Runs the same fixture once per journal mode.
class SecondConnectionTest : public SqliteSessionTest, public testing::WithParamInterface<const char*> {};

// db_ reads first. With busy_timeout 0, the host connection's insert must succeed at once, which
// fails if the read left a lock behind. db_ then sees the fourth row.
TEST_P(SecondConnectionTest, WritesAtOnceAfterTheFirstHasRead) {
  Query(std::string("PRAGMA journal_mode = ") + GetParam());
  for (const char* name : {"A", "B", "C"}) Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {name});
  auto host = test::OpenSession(path_);
  ASSERT_TRUE(host->Execute("PRAGMA busy_timeout = 0"));

  EXPECT_EQ(Query("SELECT Kurzname FROM QVFirma ORDER BY ID").size(), 3u);
  EXPECT_TRUE(host->Execute("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"D"}))
      << (host->Errors().empty() ? "" : host->Errors()[0].message);
  EXPECT_EQ(Query("SELECT Kurzname FROM QVFirma ORDER BY ID").size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(JournalModes, SecondConnectionTest, testing::Values("DELETE", "WAL"));

// Statements are compiled once and kept: each run takes its own values, sees the schema as
// it is now and, run or failed, leaves nothing that locks out another connection.
TEST_F(SqliteSessionTest, AStatementRunAgainTakesNewValuesTheCurrentSchemaAndHoldsNoLock) {
  for (const char* name : {"A", "B"}) Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {name});
  const std::string byName = "SELECT Kurzname FROM QVFirma WHERE Kurzname = ?";
  EXPECT_EQ(Query(byName, {"A"}), (Rows{{"A"}}));
  EXPECT_EQ(Query(byName, {"B"}), (Rows{{"B"}}));
  // The same text without its parameter fails, because the parameter count must match.
  EXPECT_FALSE(db_->Execute(byName));

  const std::string all = "SELECT * FROM QVFirma WHERE Kurzname = 'A'";
  // The column count is taken before ALTER TABLE so the widened result can be compared with it.
  // The added column reads its default "z".
  const size_t columns = db_->Execute(all)->columns.size();
  Query("ALTER TABLE QVFirma ADD COLUMN Zusatz TEXT DEFAULT 'z'");
  const auto widened = db_->Execute(all);
  ASSERT_TRUE(widened);
  EXPECT_EQ(widened->columns.size(), columns + 1);
  EXPECT_EQ(widened->rows.at(0).back(), "z");

  // Many one-off texts later the first ones still run.
  for (int n = 0; n < 100; ++n) EXPECT_EQ(Query("SELECT " + std::to_string(n)), (Rows{{std::to_string(n)}}));
  EXPECT_EQ(Query(byName, {"A"}), (Rows{{"A"}}));

  const std::string duplicate = "INSERT INTO QVFirma (ID, Kurzname) VALUES (?, ?)";
  const int64_t first = Insert(duplicate, {int64_t{100}, "C"});
  // Reusing ID 100 breaks the key. The other connection, with busy_timeout 0, must still write at
  // once afterwards, which shows the failed run held no lock. The four rows are A, B, C and E.
  EXPECT_FALSE(db_->Execute(duplicate, {first, "D"}));
  auto other = test::OpenSession(path_);
  ASSERT_TRUE(other->Execute("PRAGMA busy_timeout = 0"));
  EXPECT_TRUE(other->Execute("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"E"}))
      << (other->Errors().empty() ? "" : other->Errors()[0].message);
  EXPECT_EQ(Query("SELECT count(*) FROM QVFirma"), (Rows{{"4"}}));
}

TEST_F(SqliteSessionTest, TransactionsCommitOrRollBack) {
  ASSERT_TRUE(db_->Begin());
  Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"weg"});
  ASSERT_TRUE(db_->Rollback());
  ASSERT_TRUE(db_->Begin());
  Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"bleibt"});
  ASSERT_TRUE(db_->Commit());
  // The check goes through a new session, so the committed row is in the file and the rolled-back
  // "weg" never reached it.
  EXPECT_EQ(test::OpenSession(path_)->Execute("SELECT Kurzname FROM QVFirma")->rows, (Rows{{"bleibt"}}));
}

TEST_F(SqliteSessionTest, UnpairedSurrogateEscapeIsStoredAsReplacementCharacter) {
  const struct {
    std::string text;
    Rows stored;  // length and the code points
  } cases[] = {
      {"x\\ud800y", {{"3", "120", "65533", "121"}}},
      {"x\\udc00y", {{"3", "120", "65533", "121"}}},
      {"\\ud83d\\ude00y", {{"2", "128512", "121", ""}}},  // a pair stays one character
      {"x\\ud800", {{"2", "120", "65533", ""}}},
  };
  for (const auto& c : cases) {
    const int64_t id = Insert("INSERT INTO QVRechnungstext (Text) VALUES (?)", {c.text});
    EXPECT_EQ(Query("SELECT length(Text), unicode(Text), unicode(substr(Text, 2)), ifnull(unicode(substr(Text, 3)), "
                    "'') FROM QVRechnungstext WHERE ID = ?",
                    {id}),
              c.stored)
        << c.text;
  }
}

TEST_F(SqliteSessionTest, DialectHelpersGiveRunnableSql) {
  for (const char* text : {"a", "b", "c"}) Insert("INSERT INTO QVRechnungstext (\"#Auftrag\", Text) VALUES (?, ?)", {int64_t{7}, text});
  const std::string sql = "SELECT Text FROM QVRechnungstext WHERE " + db_->QuoteName("#Auftrag") + " = ? ORDER BY ID";
  // FirstRowOnly keeps only the first of the three matching rows, "a" in ID order.
  EXPECT_EQ(Query(db_->FirstRowOnly(sql), {int64_t{7}}), (Rows{{"a"}}));
  EXPECT_EQ(Query(db_->FirstRowOnly(sql + " ; \r\n"), {int64_t{7}}), (Rows{{"a"}}));  // the statement's ";" goes
  // QuoteName wraps the name in double quotes and doubles an embedded one, so a name starting with
  // # works both as a column and as an alias.
  EXPECT_EQ(db_->QuoteName("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(db_->Execute("SELECT 1 AS " + db_->QuoteName("#Mitarbeitergruppe"))->columns,
            std::vector<std::string>{"#Mitarbeitergruppe"});
}

// Every fixture makes a database of its own: the time goes to the output (and the test's
// properties), never into an assertion.
TEST(TestDatabase, CreatesTheOfficeSchemaInOneTransactionAndPrintsTheTime) {
  test::TempDir folder;
  const auto start = std::chrono::steady_clock::now();
  test::CreateOfficeDatabase(folder.Path("office.db"));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // RecordProperty adds the time to the test's entry in the gtest report.
  testing::Test::RecordProperty("creation_ms", std::to_string(ms.count()));
  std::printf("office test database created in %lld ms\n", static_cast<long long>(ms.count()));
  const auto db = test::OpenSession(folder.Path("office.db"));
  ASSERT_TRUE(db);
  // A row present right after creation shows that the script's inserts were committed along with
  // its tables.
  EXPECT_EQ(db->Execute("SELECT Name FROM QVNebenkostenart WHERE ID = 256")->rows,
            (Rows{{"Freitext"}}));
}

TEST(SqliteSessionOpen, OpensOnlyAnExistingDatabaseFile) {
  test::TempDir folder;
  std::vector<DbError> errors;

  const std::string missing = folder.Path("fehlt.db");
  // A missing file is not created: Open fails with code "14" and the path still does not exist.
  EXPECT_FALSE(SqliteSession::Open(missing, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, "14");
  EXPECT_FALSE(std::filesystem::exists(missing));

  const std::string text = folder.Path("kein.db");
  test::WriteBytes(text, "Dies ist keine Datenbank, sondern ein Text mit etwas mehr Inhalt als einer Zeile.\n");
  // A text file is refused with code "26", and errors holds only this call's record, not the
  // previous one's too.
  EXPECT_FALSE(SqliteSession::Open(text, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, "26");

  // A folder, an empty path and ":memory:" are refused as well.
  EXPECT_FALSE(SqliteSession::Open(folder.Path(), errors));
  EXPECT_FALSE(SqliteSession::Open("", errors));
  EXPECT_FALSE(SqliteSession::Open(":memory:", errors));

  // The path is 1252 text.
  const std::string umlaut = folder.Path("Büro.db"_cp.data());
  test::CreateOfficeDatabase(umlaut);
  EXPECT_TRUE(std::filesystem::exists(folder.Path("Büro.db")));
  EXPECT_TRUE(SqliteSession::Open(umlaut, errors));
  EXPECT_TRUE(errors.empty());
}

// EXPECT_EXIT runs the block in a child process, so switching to user and group 65534 as root
// leaves the test process unchanged. Exit 2 marks a failed switch, and exit 0 means only that Open
// failed with one error coded "8".
TEST(SqliteSessionOpen, RefusesAFileItCannotWrite) {
  test::TempDir folder;
  const std::string path = folder.Path("office.db");
  test::CreateOfficeDatabase(path);
  namespace fs = std::filesystem;
  // The folder is writable only by its owner and the file is read-only for everyone, so the child
  // can write neither the file nor anything beside it.
  fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The superuser may write every file, so the child opens it as an ordinary user.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
        std::vector<DbError> errors;
        const bool opened = static_cast<bool>(SqliteSession::Open(path, errors));
        std::_Exit(!opened && errors.size() == 1 && errors[0].code == "8" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qv
