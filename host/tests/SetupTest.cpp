/*
 * Tests office setup. The demo office is checked for WAL mode, a set of query results over its
 * tables and its data link, while an office without the demo script holds only the schema and one
 * installation row. Setup must refuse a folder that already holds either a database or a data
 * link, and leave both untouched. For each back end, a data script that fails partway must leave
 * no database file, no server table and no data link behind, so that the same setup then succeeds.
 */
#include "host/Setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/tests/HostFixture.h"
#include "platform/db/DataLink.h"
#include "platform/db/tests/BackEnds.h"

namespace qv {
namespace {

using namespace qv::literals;
using test::QueryText;
using namespace std::string_literals;

TEST(SetupTest, DemoOfficeOpensInWalModeWithItsDataAndDataLink) {
  test::TempDir dir;
  const std::string data = dir.Path("office");
  test::SetUpDemoOffice(data);
  const auto db = test::OpenSession(data + "/office.db");
  ASSERT_TRUE(db);
  EXPECT_EQ(QueryText(*db, "PRAGMA journal_mode"), "wal");

  struct Check {
    std::string sql;
    std::string expected;
  };
  // Each query yields one text value, compared exactly with the expected text.
  const std::vector<Check> checks = {
      {"SELECT Wert FROM QVInstallation WHERE Kapitel = 'GLOBAL' AND iniVar = 'DATENPFAD'", data},
      {"SELECT count(*) FROM QVInstallation WHERE Kapitel = 'GLOBAL' AND iniVar IN "
       "('RECHPATH', 'VORLAGENPFAD', 'LP_ZUSAMMEN', 'DEBUG')",
       "4"},
      {"SELECT group_concat(Name || '=' || Wert, ' ') FROM (SELECT Name, Wert FROM QVParameter ORDER BY Name)",
       "Datenversion=143 Umsatzsteuer=1900 UmsatzsteuerAlt=1600 UmsatzsteuerAltNiedrig=500 UmsatzsteuerNiedrig=700"},
      // Order 1001: three rows ordered by section, the sections naming the first row as main order.
      {"SELECT group_concat(Abschnitt || ':' || ifnull(\"#Auftrag#Hauptauftrag\", '-') || ':' || \"#Firma\", ' ') "
       "FROM (SELECT * FROM QVAuftrag WHERE Nummer = '1001' ORDER BY Abschnitt)",
       "0:-:1 1:1:1 2:1:1"},
      {"SELECT Festpreis FROM QVAuftrag WHERE Nummer = '1001' AND Abschnitt = 0", "2500"},
      {"SELECT QVFirma.Kurzname FROM QVAuftrag INNER JOIN QVFirma ON QVAuftrag.\"#Firma\" = QVFirma.ID "
       "WHERE Nummer = '1002'",
       "GEO"},
      {"SELECT max(entfernung) FROM QVAuftragGemarkung JOIN QVGemarkung ON "
       "QVAuftragGemarkung.\"#Gemarkung\" = QVGemarkung.ID WHERE \"#Auftrag\" = 1",
       "27"},
      {"SELECT count(DISTINCT \"#Auftrag\") FROM QVVorgang WHERE \"#Vorgangsart\" = 1", "2"},
      {"SELECT count(*) FROM QVAuftragAdresse WHERE \"#Auftrag\" = 1 AND \"#Adresstyp\" = 4", "3"},
      // Bearer 1: an open partial invoice; bearer 2: a finished invoice close to its credit limit.
      {"SELECT count(*) FROM QVVorgang WHERE \"#Adresse\" = 1 AND \"#Vorgangsart\" = 3 AND Ende IS NULL", "1"},
      {"SELECT Kreditrahmen - sum(Betrag) FROM QVBuchung JOIN QVRechnung ON QVBuchung.\"#Rechnung\" = QVRechnung.ID "
       "JOIN QVVorgang ON QVRechnung.\"#Vorgang\" = QVVorgang.ID JOIN QVAdresse ON QVVorgang.\"#Adresse\" = "
       "QVAdresse.ID WHERE QVVorgang.Ende IS NOT NULL AND QVAdresse.ID = 2",
       "240"},
      {"SELECT count(*) FROM QVMitarbeitergruppe WHERE ID >= 1200 OR length(Kurzname) <> 4", "0"},
      {"SELECT count(*) FROM QVTagezeile WHERE abgerechnet = 0", "5"},
      {std::string("SELECT count(*) FROM \"QVTätigkeitsart\" WHERE aussen = 1"_cp), "1"},
      {"SELECT count(*) FROM QVNebenkosten JOIN QVNebenkostenart ON QVNebenkosten.\"#Nebenkostenart\" = "
       "QVNebenkostenart.ID WHERE \"#Auftrag\" IN (1, 2, 3)",
       "6"},
      {"SELECT count(*) FROM QVArtikel WHERE lvID = 1", "3"},
      {std::string("SELECT group_concat(orbKonto, ' ') FROM \"QVErlösart\" WHERE Buchungstyp = 'UST'"_cp), "-1 -8"},
  };
  // The SQL is streamed on failure, so the failing check is named.
  for (const Check& check : checks) EXPECT_EQ(QueryText(*db, check.sql), check.expected) << check.sql;

  const std::string udl = test::ReadBytes(data + "/quovel.udl");
  // The raw file bytes must begin with this exact header, which a comparison after parsing would
  // not show.
  EXPECT_TRUE(udl.starts_with("\xFF\xFE[\0o\0l\0e\0d\0b\0]\0"s));
  const auto link = ParseDataLink(udl);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->provider, "SQLite");
  // The data source holds the bare file name, not the folder path.
  EXPECT_EQ(link->dataSource, "office.db");
}

TEST(SetupTest, OfficeWithoutDemoHoldsTheSchemaAndItsDataPath) {
  test::TempDir dir;
  std::string error;
  // The fields are the data folder, schema script, data script and server; an empty data script
  // gives a schema-only office, and an empty server gives the embedded database.
  ASSERT_TRUE(SetupOffice({dir.Path(), QV_OFFICE_SCHEMA, "", ""}, error)) << error;
  const auto db = test::OpenSession(dir.Path("office.db"));
  ASSERT_TRUE(db);
  // With no demo script, only the DATENPFAD row is written.
  EXPECT_EQ(QueryText(*db, "SELECT group_concat(iniVar) FROM QVInstallation"), "DATENPFAD");
  EXPECT_EQ(QueryText(*db, "SELECT count(*) FROM QVAuftrag"), "0");
}

TEST(SetupTest, NeverOverwritesAnExistingDatabaseOrDataLink) {
  test::TempDir dir;
  test::SetUpDemoOffice(dir.Path());
  std::string error;
  // Fails because the demo office set up above already holds office.db.
  EXPECT_FALSE(SetupOffice({dir.Path(), QV_OFFICE_SCHEMA, "", ""}, error));
  EXPECT_NE(error.find("office.db already exists"), std::string::npos) << error;
  const auto db = test::OpenSession(dir.Path("office.db"));
  ASSERT_TRUE(db);
  // A count of 4 shows that the demo data is still there after the refused setup.
  EXPECT_EQ(QueryText(*db, "SELECT count(*) FROM QVAuftrag"), "4");

  // A data link alone is kept too, and no database is made beside it.
  test::TempDir other;
  test::WriteBytes(other.Path("quovel.udl"), "[oledb]\r\nProvider=PostgreSQL;Data Source=office\r\n");
  EXPECT_FALSE(SetupOffice({other.Path(), QV_OFFICE_SCHEMA, "", ""}, error));
  EXPECT_NE(error.find("quovel.udl already exists"), std::string::npos) << error;
  // Setup stops on the existing data link before it creates any database file.
  EXPECT_FALSE(std::filesystem::exists(other.Path("office.db")));
}

// A script that fails halfway leaves no office behind: no database file, or on a server
// not one table of the schema, and no data link; the same setup works afterwards.
class FailedSetupTest : public testing::TestWithParam<test::BackEnd> {};

TEST_P(FailedSetupTest, FailedScriptLeavesNoDatabase) {
  test::TempDir dir;
  std::string server, schema = QV_OFFICE_SCHEMA;
  if (GetParam() == test::BackEnd::Postgres) {
    QV_REQUIRE_PG_CLUSTER();
    server = test::PgCluster::Get()->ConnectionString(test::PgCluster::Get()->CreateEmptyDatabase());
    // Replaces the last four characters with ".pg.sql"; for example, "office.sql" becomes
    // "office.pg.sql".
    schema.replace(schema.size() - 4, 4, ".pg.sql");
  }
  // The first statement succeeds and the second fails, so a passing test shows that the first
  // insert was rolled back too.
  test::WriteBytes(dir.Path("broken.sql"), "INSERT INTO QVFirma (ID) VALUES (1);\nINSERT INTO NoSuchTable VALUES (1);");
  std::string error;
  EXPECT_FALSE(SetupOffice({dir.Path("office"), schema, dir.Path("broken.sql"), server}, error));
  // PostgreSQL folds unquoted identifiers to lower case, so its message names the table in lower
  // case.
  EXPECT_NE(error.find(GetParam() == test::BackEnd::Postgres ? "nosuchtable" : "NoSuchTable"), std::string::npos)
      << error;
  EXPECT_FALSE(std::filesystem::exists(dir.Path("office/office.db")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("office/quovel.udl")));
  if (GetParam() == test::BackEnd::Postgres) {
    std::vector<DbError> errors;
    auto db = PgSession::Connect(server, errors);
    ASSERT_TRUE(db);
    // Zero tables in the current schema shows that the schema script was undone along with the
    // data script.
    EXPECT_EQ(QueryText(*db, "SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"),
              "0");
  }
  // The same folder and server now take the full demo setup, so nothing left over blocks it.
  EXPECT_TRUE(SetupOffice({dir.Path("office"), schema, QV_DEMO_SCRIPT, server}, error)) << error;
}

// Runs FailedSetupTest once for each back end.
QV_INSTANTIATE_FOR_BACK_ENDS(FailedSetupTest);

}  // namespace
}  // namespace qv
