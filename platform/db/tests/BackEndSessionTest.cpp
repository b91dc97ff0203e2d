// The session's behaviour that callers rely on, run as one table over both back ends.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/db/tests/BackEnds.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test gets a fresh office database on its back end and one open session in db_. Query and
// Insert mark the test failed with the first error message when a call fails, but still return
// empty rows or 0, so the test can go on.
class BackEndSessionTest : public test::BackEndTest {
 protected:
  void SetUp() override {
    BackEndTest::SetUp();
    // Without a PostgreSQL cluster the base has skipped the test, and connecting then would turn
    // the skip into a failure.
    if (IsSkipped()) return;
    db_ = Connect();
    ASSERT_TRUE(db_);
  }

  Rows Query(std::string_view sql, const DbParams& params = {}) { return QueryOn(*db_, sql, params); }

  // Static, so a test can read through a second connection with the same checks, as the
  // transaction test does after its commit.
  static Rows QueryOn(DbSession& db, std::string_view sql, const DbParams& params = {}) {
    const auto result = db.Execute(sql, params);
    EXPECT_TRUE(result) << sql << ": " << (db.Errors().empty() ? "" : db.Errors()[0].message);
    return result ? result->rows : Rows{};
  }

  int64_t Insert(std::string_view sql, const DbParams& params) {
    const auto id = db_->InsertReturningId(sql, params);
    EXPECT_TRUE(id) << sql << ": " << (db_->Errors().empty() ? "" : db_->Errors()[0].message);
    // After a failed insert this gives 0; the EXPECT above has already failed the test.
    return id.value_or(0);
  }

  std::unique_ptr<DbSession> db_;
};

// Every value comes back as text in one fixed form on both back ends. DbDecimal counts hundredths,
// and the text drops trailing zeros, so 123450 reads "1234.5", -1200 reads "-12" and 10 plus 20
// reads "0.3". Dates read as dd.mm.yyyy, with the time only when one was given. A column never set
// reads as empty text.
TEST_P(BackEndSessionTest, ValuesReadInTheirFixedTextForms) {
  Insert("INSERT INTO QVAuftrag (Nummer, Objekt, Abschnitt, Festpreis, Bodenwert, gesperrt_seit) "
         "VALUES (?, ?, ?, ?, ?, ?)",
         {"2008-09-17", "Grüße \\u03b1"_cp.data(), int64_t{-42}, DbDecimal{123450}, DbDecimal{-1200},
          DbDate{2008, 9, 17}});
  Insert("INSERT INTO QVVorgang (Datum, Ende) VALUES (?, ?)", {DbDate{2008, 9, 17, 14, 30, 0}, DbDate{2008, 9, 18}});
  Insert("INSERT INTO QVBuchung (Betrag, buchen) VALUES (?, ?)", {DbDecimal{10}, int64_t{1}});
  Insert("INSERT INTO QVBuchung (Betrag) VALUES (?)", {DbDecimal{20}});

  const struct {
    std::string_view sql;
    std::string_view text;
  } cases[] = {
      {"SELECT \"Gebäudewert\" FROM QVAuftrag"_cp, ""},
      {"SELECT Abschnitt FROM QVAuftrag", "-42"},
      {"SELECT Festpreis FROM QVAuftrag", "1234.5"},
      {"SELECT Bodenwert FROM QVAuftrag", "-12"},
      {"SELECT SUM(Betrag) FROM QVBuchung", "0.3"},
      {"SELECT count(*) FROM QVBuchung", "2"},
      {"SELECT buchen FROM QVBuchung ORDER BY ID DESC", "0"},
      {"SELECT gesperrt_seit FROM QVAuftrag", "17.09.2008"},
      {"SELECT Datum FROM QVVorgang", "17.09.2008 14:30:00"},
      {"SELECT MAX(Ende) FROM QVVorgang", "18.09.2008"},
      {"SELECT Objekt FROM QVAuftrag", "Grüße \\u03b1"_cp},
      // An ISO text in a text column is no date.
      {"SELECT Nummer FROM QVAuftrag", "2008-09-17"},
  };
  // ASSERT stops on an empty result, so rows[0][0] is never read out of range.
  for (const auto& c : cases) {
    const Rows rows = Query(c.sql);
    ASSERT_FALSE(rows.empty()) << c.sql;
    EXPECT_EQ(rows[0][0], c.text) << c.sql;
  }
}

// Umlauts, the euro sign, both quote kinds, a backslash and the LIKE wildcards must come back
// identical, whether matched as a bound parameter or selected by id.
TEST_P(BackEndSessionTest, UmlautsAndEuroRoundTripByteForByteIn1252) {
  const std::string text(" ÄÖÜäöüß€ ' \" \\ %_"_cp);
  const int64_t id = Insert("INSERT INTO QVRechnungstext (Text) VALUES (?)", {text});
  EXPECT_EQ(Query("SELECT Text FROM QVRechnungstext WHERE Text = ?", {text}), (Rows{{text}}));
  EXPECT_EQ(Query("SELECT Text FROM QVRechnungstext WHERE ID = ?", {id}), (Rows{{text}}));
  // A literal in the statement itself crosses the boundary the same way.
  EXPECT_EQ(Query("SELECT 'Stück €'"_cp), (Rows{{std::string("Stück €"_cp)}}));
}

// A bound text is stored as typed: only an escape as results write it, of a character
// 1252 lacks, is that character; a user's own backslashes stay. A NUL is refused alike.
TEST_P(BackEndSessionTest, BoundTextsKeepTheirBackslashesAndANulIsRefusedOnBothBackEnds) {
  const struct {
    std::string text;
    std::string length;  // of the stored text, in characters
  } cases[] = {
      {"C:\\Daten\\u00e4", "14"}, {"\\u00E4 \\U0142 \\u0041", "20"}, {"x\\u014", "6"},
      {"\\u0142\\ud83d\\ude00", "2"}, {"Bogen \\u03b1 \\u20ac", "14"},
  };
  for (const auto& c : cases) {
    const int64_t id = Insert("INSERT INTO QVRechnungstext (Text) VALUES (?)", {c.text});
    EXPECT_EQ(Query("SELECT Text, length(Text) FROM QVRechnungstext WHERE ID = ?", {id}), (Rows{{c.text, c.length}}))
        << c.text;
  }
  // The count taken before the refused insert proves that no row was added.
  const std::string before = Query("SELECT count(*) FROM QVRechnungstext")[0][0];
  // The length of 8 keeps the NUL inside the string instead of ending it there.
  EXPECT_FALSE(db_->InsertReturningId("INSERT INTO QVRechnungstext (Text) VALUES (?)", {std::string("vor\0nach", 8)}));
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].message, "parameter 1 is a text with a NUL character");
  EXPECT_EQ(Query("SELECT count(*) FROM QVRechnungstext")[0][0], before);
}

// LikeIgnoringCase builds each back end's case-blind match of the column against one parameter.
// The typed text passes through EscapeLike and only the appended % is a wildcard. So "mül" misses
// "Mueller", "a_" misses "axb" and "c\\" misses "cd".
TEST_P(BackEndSessionTest, TypedSearchFindsUmlautsIgnoringCaseAndTakesWildcardsLiterally) {
  for (const std::string_view name : {"Müller"_cp, "MÜLLER-Lüdenscheidt"_cp, "Mueller"_cp, "50% Rabatt"_cp,
                                      "500 Stück"_cp, "a_b"_cp, "axb"_cp, "c\\d"_cp, "cd"_cp})
    Insert("INSERT INTO QVAdresse (Kurzname) VALUES (?)", {std::string(name)});

  // ORDER BY ID makes the expected rows follow insertion order.
  const std::string sql = "SELECT Kurzname FROM QVAdresse WHERE " + db_->LikeIgnoringCase("Kurzname") + " ORDER BY ID";
  const struct {
    std::string_view typed;
    std::vector<std::string> found;
  } cases[] = {
      {"mül"_cp, {std::string("Müller"_cp), std::string("MÜLLER-Lüdenscheidt"_cp)}},
      {"MÜL"_cp, {std::string("Müller"_cp), std::string("MÜLLER-Lüdenscheidt"_cp)}},
      {"500 STÜCK"_cp, {std::string("500 Stück"_cp)}},
      {"50%", {"50% Rabatt"}},
      {"a_", {"a_b"}},
      {"c\\", {"c\\d"}},
  };
  for (const auto& c : cases) {
    Rows expected;
    for (const auto& name : c.found) expected.push_back({name});
    EXPECT_EQ(Query(sql, {DbSession::EscapeLike(c.typed) + "%"}), expected) << c.typed;
  }
}

// Case is ignored ("Abel" before "abt"), "Ärger" sorts among the A names, and "Strasse" comes
// before "Straße", so the order matches what the case-blind search treats as equal.
TEST_P(BackEndSessionTest, GermanCollationOrdersAsLikeComparesCaseAndUmlautsIgnored) {
  for (const std::string_view name :
       {"Zoo"_cp, "abt"_cp, "Ärger"_cp, "Abel"_cp, "Straße"_cp, "Strasse"_cp, "Bern"_cp})
    Insert("INSERT INTO QVAdresse (Kurzname) VALUES (?)", {std::string(name)});
  const std::string sql = std::string("SELECT Kurzname FROM QVAdresse ORDER BY Kurzname COLLATE ") + kGermanCollation;
  EXPECT_EQ(Query(sql), (Rows{{"Abel"}, {"abt"}, {std::string("Ärger"_cp)}, {"Bern"}, {"Strasse"},
                             {std::string("Straße"_cp)}, {"Zoo"}}));
}

// A trailing semicolon is accepted, and a quoted table name with an umlaut works.
TEST_P(BackEndSessionTest, InsertGivesTheNewIdOrNoneWhenNothingWasInserted) {
  const int64_t first = Insert("INSERT INTO QVArtikel (Bezeichnung) VALUES (?)", {"Pflock"});
  const int64_t second = Insert("INSERT INTO QVArtikel (Bezeichnung) VALUES (?);", {"Stein"});
  EXPECT_GT(second, first);
  EXPECT_GT(Insert("INSERT INTO \"QVTätigkeitsart\" (Kurzname) VALUES (?)"_cp, {"AB"}), 0);
  // second + 100 names no article, so the reference is refused with a Constraint error and no id.
  EXPECT_FALSE(db_->InsertReturningId("INSERT INTO QVKaufArtikel (ArtikelID) VALUES (?)", {second + 100}));
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].category, DbErrorCategory::Constraint);
  // An INSERT ... SELECT that inserts no rows gives no id; afterwards Errors() still holds one
  // record.
  EXPECT_FALSE(db_->InsertReturningId("INSERT INTO QVKaufArtikel (ArtikelID) SELECT artikelID FROM QVArtikel WHERE 1 = 0"));
  EXPECT_EQ(db_->Errors().size(), 1u);
}

// A failure leaves exactly one record, with the back end's name, a category and the back end's own
// code as text. The DELETE fails because QVKaufArtikel still refers to the article.
TEST_P(BackEndSessionTest, FailuresAreOneRecordWithTheBackEndsCodeAndCategory) {
  const int64_t used = Insert("INSERT INTO QVArtikel (Bezeichnung) VALUES (?)", {"Grenzstein"});
  Insert("INSERT INTO QVKaufArtikel (ArtikelID) VALUES (?)", {used});
  const bool pg = GetParam() == test::BackEnd::Postgres;
  const struct {
    std::string_view sql;
    DbParams params;
    DbErrorCategory category;
    std::string_view code;
  } cases[] = {
      {"DELETE FROM QVArtikel WHERE artikelID = ?", {used}, DbErrorCategory::Constraint, pg ? "23503" : "787"},
      {"SELECT Nichtda FROM QVAuftrag", {}, DbErrorCategory::Other, pg ? "42703" : "1"},
      {"SELECT \"#Auftragsnr\" FROM QVAuftrag", {}, DbErrorCategory::Other, pg ? "42703" : "1"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(db_->Execute(c.sql, c.params)) << c.sql;
    ASSERT_EQ(db_->Errors().size(), 1u) << c.sql;
    EXPECT_EQ(db_->Errors()[0].source, pg ? "PostgreSQL" : "SQLite");
    EXPECT_EQ(db_->Errors()[0].category, c.category) << c.sql;
    EXPECT_EQ(db_->Errors()[0].code, c.code) << c.sql;
  }
  // A successful call clears the record of the earlier failure.
  Query("SELECT 1");
  EXPECT_TRUE(db_->Errors().empty());
}

// Each of these four fails: two statements at once, a placeholder with no parameter, a parameter
// with no placeholder, and a comment with no statement. "F" is still there afterwards, so the
// first DELETE never ran.
TEST_P(BackEndSessionTest, OnlyOneStatementWithMatchingParametersRuns) {
  Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"F"});
  EXPECT_FALSE(db_->Execute("DELETE FROM QVFirma; DELETE FROM QVGemarkung"));
  EXPECT_FALSE(db_->Execute("SELECT Kurzname FROM QVFirma WHERE Kurzname = ?"));
  EXPECT_FALSE(db_->Execute("SELECT Kurzname FROM QVFirma", {"F"}));
  EXPECT_FALSE(db_->Execute("  -- nur ein Kommentar"));
  EXPECT_EQ(Query("SELECT Kurzname FROM QVFirma"), (Rows{{"F"}}));
  // A "?" inside a literal, a quoted name or a comment is no placeholder.
  EXPECT_EQ(Query("SELECT '?' AS \"a?\" -- ?\n FROM QVFirma WHERE Kurzname = ?", {"F"}), (Rows{{"?"}}));
}

// Table and column names match in any case, and an unknown table gives false rather than an error.
TEST_P(BackEndSessionTest, HasColumnQuotingAndFirstRowAnswerPerBackEnd) {
  EXPECT_TRUE(db_->HasColumn("QVAuftrag", "#Firma"));
  EXPECT_TRUE(db_->HasColumn("qvadresse", "VORNAME"));
  EXPECT_TRUE(db_->HasColumn("QVTätigkeitsart"_cp, "besonders"));
  EXPECT_FALSE(db_->HasColumn("QVAdresse", "Name1"));
  EXPECT_FALSE(db_->HasColumn("QVNirgends", "ID"));

  for (const char* text : {"a", "b"}) Insert("INSERT INTO QVRechnungstext (\"#Auftrag\", Text) VALUES (?, ?)", {int64_t{7}, text});
  // The quoted "#Auftrag" name, the ORDER BY and the trailing " ;" must all survive FirstRowOnly,
  // which then yields only the lowest ID.
  const std::string sql = "SELECT Text FROM QVRechnungstext WHERE " + db_->QuoteName("#Auftrag") + " = ? ORDER BY ID ;";
  EXPECT_EQ(Query(db_->FirstRowOnly(sql), {int64_t{7}}), (Rows{{"a"}}));
}

// NULL is the smallest value on both back ends: first in ascending order, last in
// descending order, also behind keys holding commas and quotes.
TEST_P(BackEndSessionTest, NullSortsAsTheSmallestValueOnBothBackEnds) {
  // The three rows have Abschnitt 2, NULL and 1. The fourth key orders by the COALESCE text ','
  // for b, "y" for c and "x" for a, descending to c, a, b. The fifth key keeps the caller's own
  // NULLS FIRST.
  Insert("INSERT INTO QVAuftrag (Nummer, Abschnitt, Objekt) VALUES (?, ?, ?)", {"a", int64_t{2}, "x"});
  Insert("INSERT INTO QVAuftrag (Nummer, Abschnitt, Objekt) VALUES (?, ?, ?)", {"b", DbNull{}, DbNull{}});
  Insert("INSERT INTO QVAuftrag (Nummer, Abschnitt, Objekt) VALUES (?, ?, ?)", {"c", int64_t{1}, "y"});
  const struct {
    std::string_view keys;
    Rows rows;
  } cases[] = {
      {"Abschnitt", {{"b"}, {"c"}, {"a"}}},
      {"Abschnitt ASC", {{"b"}, {"c"}, {"a"}}},
      {"abschnitt desc", {{"a"}, {"c"}, {"b"}}},
      {"COALESCE(Objekt, ',') DESC, Abschnitt", {{"c"}, {"a"}, {"b"}}},
      {"Objekt DESC NULLS FIRST, Nummer", {{"b"}, {"c"}, {"a"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Query("SELECT Nummer FROM QVAuftrag ORDER BY " + db_->OrderNullsFirst(c.keys)), c.rows) << c.keys;
}

// The rolled-back "weg" is gone, and the committed "bleibt" is visible to a fresh connection.
TEST_P(BackEndSessionTest, TransactionsCommitOrRollBack) {
  ASSERT_TRUE(db_->Begin());
  Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"weg"});
  ASSERT_TRUE(db_->Rollback());
  ASSERT_TRUE(db_->Begin());
  Insert("INSERT INTO QVFirma (Kurzname) VALUES (?)", {"bleibt"});
  ASSERT_TRUE(db_->Commit());
  EXPECT_EQ(QueryOn(*Connect(), "SELECT Kurzname FROM QVFirma"), (Rows{{"bleibt"}}));
}

// Two workstations save the same calculation at once: each save replaces every block.
// The saves run one after the other (or the second reports busy); the stored blocks
// are one save's, never a mix.
TEST_P(BackEndSessionTest, TwoSessionsSavingTheSameCalculationNeverMixTheirBlocks) {
  constexpr int kBlocks = 40;
  // Each thread opens its own connection. A Begin that fails must report Busy, and then that save
  // is counted as not done.
  auto save = [this](std::string tag, bool& saved) {
    auto db = Connect();
    if (!db->Begin()) {
      saved = false;
      EXPECT_EQ(db->Errors().at(0).category, DbErrorCategory::Busy);
      return;
    }
    EXPECT_TRUE(db->Execute("DELETE FROM QVRechnungsansatz WHERE \"#Auftrag\" = ?", {int64_t{5}}));
    for (int i = 0; i < kBlocks; ++i)
      EXPECT_TRUE(db->Execute("INSERT INTO QVRechnungsansatz (\"#Auftrag\", lfdNummer, Daten) VALUES (?, ?, ?)",
                              {int64_t{5}, int64_t{i}, tag}));
    saved = db->Commit();
  };
  bool savedA = false, savedB = false;
  // std::ref lets the lambda write into the outer bools; std::thread would otherwise pass copies.
  std::thread a(save, "A", std::ref(savedA));
  std::thread b(save, "B", std::ref(savedB));
  a.join();
  b.join();
  // At least one save must succeed. The grouped count must then show a single tag with all 40
  // blocks.
  EXPECT_TRUE(savedA || savedB);
  const Rows tags = Query("SELECT Daten, count(*) FROM QVRechnungsansatz GROUP BY Daten");
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0][1], std::to_string(kBlocks));
}

// The other session's open transaction makes db_'s Begin wait. The 50 ms limit set on db_ turns
// that wait into a Busy failure, and once the other rolls back, Begin succeeds.
TEST_P(BackEndSessionTest, AWriterWaitingTooLongIsReportedAsBusy) {
  auto other = Connect();
  ASSERT_TRUE(other->Begin());
  Query(GetParam() == test::BackEnd::Postgres ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50");
  EXPECT_FALSE(db_->Begin());
  ASSERT_EQ(db_->Errors().size(), 1u);
  EXPECT_EQ(db_->Errors()[0].category, DbErrorCategory::Busy);
  EXPECT_TRUE(other->Rollback());
  EXPECT_TRUE(db_->Begin());
  EXPECT_TRUE(db_->Commit());
}

// Instantiates every test above for SQLite and for PostgreSQL, named by BackEndName.
QV_INSTANTIATE_FOR_BACK_ENDS(BackEndSessionTest);

}  // namespace
}  // namespace qv
