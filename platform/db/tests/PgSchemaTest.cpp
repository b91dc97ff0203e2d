// The PostgreSQL schema script stays in step with the SQLite one: both catalogues
// list the same tables, columns, types, keys and NOT NULL flags.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/db/tests/PgCluster.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/CodePage.h"

namespace qv {
namespace {

// Catalogue keys and foreign-key targets go through this on both sides, so a difference in letter
// case between the two scripts never counts as a mismatch.
std::string Lower(std::string text) {
  MakeLower1252(text);
  return text;
}

// "table.column" (lower case) -> "type pk notnull references"
using Catalogue = std::map<std::string, std::string>;

// Maps a declared SQLite type to the name information_schema reports. INTEGER becomes bigint, and
// date and datetime both become timestamp without time zone. Any other type is only lowered and
// must already match.
std::string PgTypeOf(std::string sqliteType) {
  sqliteType = Lower(sqliteType);
  if (sqliteType == "integer") return "bigint";
  if (sqliteType == "date" || sqliteType == "datetime") return "timestamp without time zone";
  return sqliteType;
}

// Each column of every table not named sqlite... becomes one entry. The left join gives an empty
// reference to columns without a foreign key, so a key column without NOT NULL or a reference
// reads "bigint pk - " with a trailing blank.
Catalogue SqliteCatalogue(DbSession& db) {
  Catalogue out;
  const auto rows = db.Execute(
      "SELECT t.name, c.name, c.type, c.pk, c.\"notnull\", ifnull(f.\"table\" || '.' || f.\"to\", '') "
      "FROM sqlite_schema t JOIN pragma_table_info(t.name) c "
      "LEFT JOIN pragma_foreign_key_list(t.name) f ON f.\"from\" = c.name "
      "WHERE t.type = 'table' AND t.name NOT LIKE 'sqlite%'");
  EXPECT_TRUE(rows);
  for (const auto& row : rows->rows)
    out[Lower(row[0] + "." + row[1])] = PgTypeOf(row[2]) + " " + (row[3] != "0" ? "pk" : "-") + " " +
                                        (row[4] != "0" ? "notnull" : "-") + " " + Lower(row[5]);
  return out;
}

// Collects the same four facts from information_schema for the base tables of the current schema.
// The EXISTS and comparison columns are compared with "1" for true.
Catalogue PgCatalogue(DbSession& db) {
  Catalogue out;
  const auto rows = db.Execute(
      "SELECT c.table_name, c.column_name, c.data_type, "
      "  EXISTS (SELECT 1 FROM information_schema.key_column_usage k JOIN information_schema.table_constraints t "
      "          USING (constraint_schema, constraint_name) WHERE t.constraint_type = 'PRIMARY KEY' "
      "          AND k.table_name = c.table_name AND k.column_name = c.column_name), "
      "  c.is_nullable = 'NO', "
      "  coalesce((SELECT u.table_name || '.' || u.column_name FROM information_schema.key_column_usage k "
      "           JOIN information_schema.referential_constraints r USING (constraint_schema, constraint_name) "
      "           JOIN information_schema.constraint_column_usage u "
      "             ON u.constraint_schema = r.unique_constraint_schema AND u.constraint_name = r.unique_constraint_name "
      "           WHERE k.table_name = c.table_name AND k.column_name = c.column_name), '') "
      "FROM information_schema.columns c JOIN information_schema.tables t USING (table_schema, table_name) "
      "WHERE c.table_schema = current_schema() AND t.table_type = 'BASE TABLE'");
  EXPECT_TRUE(rows) << db.Errors().at(0).message;
  if (!rows) return out;
  for (const auto& row : rows->rows) {
    // A key is NOT NULL by its nature; SQLite does not say so for its row id.
    const bool pk = row[3] == "1";
    out[Lower(row[0] + "." + row[1])] =
        row[2] + " " + (pk ? "pk" : "-") + " " + (row[4] == "1" && !pk ? "notnull" : "-") + " " + Lower(row[5]);
  }
  return out;
}

TEST(PgSchema, CatalogueMatchesTheSqliteSchemaTableForTable) {
  QV_REQUIRE_PG_CLUSTER();
  test::TempDir folder;
  test::CreateOfficeDatabase(folder.Path("office.db"));
  const Catalogue sqlite = SqliteCatalogue(*test::OpenSession(folder.Path("office.db")));
  // Compares the template database that the server built from the schema script, not a per-test
  // copy.
  const Catalogue pg = PgCatalogue(*test::PgCluster::Get()->Connect("office_template"));
  // Two empty catalogues would also compare equal, so the count makes sure the SQLite side was
  // actually read.
  EXPECT_GT(sqlite.size(), 100u);
  EXPECT_EQ(pg, sqlite);
}

}  // namespace
}  // namespace qv
