#include "host/OfficeUpgrade.h"

#include <gtest/gtest.h>

#include "platform/db/tests/BackEnds.h"

namespace qv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class OfficeUpgradeTest : public test::BackEndTest {
 protected:
  Rows Query(DbSession& db, std::string_view sql) {
    const auto result = db.Execute(sql);
    EXPECT_TRUE(result) << sql << ": " << (db.Errors().empty() ? "" : db.Errors()[0].message);
    return result ? result->rows : Rows{};
  }
};

// An office as an earlier setup made it, holding the repeated rows two workstations
// that both created calculation 1 left, and rows of an older program without a value in a
// key column: the upgrade keeps the first row of each block, moves the others and the
// rows without a key aside and names each, adds the version and the key and the table of
// booked hand-overs; once done, it finds nothing more to do.
TEST_P(OfficeUpgradeTest, AnOlderOfficeGetsVersionKeyAndHandOverTableWithRepeatedRowsSetAsideAndNamed) {
  const std::unique_ptr<DbSession> db = Connect();
  ASSERT_TRUE(db);
  for (const char* sql : {"DROP INDEX QVRechnungsansatz_Block", "DROP TABLE QVUebergabe",
                          "ALTER TABLE QVRechnungsansatz DROP COLUMN Version",
                          "INSERT INTO QVRechnungsansatz (ID, typ, Ansatznr, lfdNummer, \"#Auftrag\", Ansatzname) VALUES "
                          "(1, 0, 1, 0, 11, 'A'), (2, 9, 1, 1, 11, 'A'), (3, 0, 1, 0, 11, 'B'), (4, 9, 1, 1, 11, 'B'), "
                          "(5, 9, 1, 1, 11, 'C'), (6, 0, 2, 0, 11, 'A'), (7, 0, 1, 0, 12, 'A'), (8, NULL, 1, 0, 11, 'N'), "
                          "(9, 0, 1, NULL, 11, 'N'), (10, 9, NULL, 1, 11, 'N'), (11, 9, 1, 1, NULL, 'N')"})
    ASSERT_TRUE(db->Execute(sql)) << sql << ": " << db->Errors()[0].message;

  std::vector<std::string> report;
  std::string error;
  ASSERT_TRUE(UpgradeOffice(*db, report, error)) << error;
  const std::string moved = " repeats a row with a smaller id and was moved to QVRechnungsansatzDoppelt";
  const std::string keyless = " has no value in a key column and was moved to QVRechnungsansatzDoppelt";
  EXPECT_EQ(report, (std::vector<std::string>{"QVRechnungsansatz: column Version added",
                                              "QVRechnungsansatz: row 3 (order id 11, calculation 1, block 0/0)" + moved,
                                              "QVRechnungsansatz: row 4 (order id 11, calculation 1, block 9/1)" + moved,
                                              "QVRechnungsansatz: row 5 (order id 11, calculation 1, block 9/1)" + moved,
                                              "QVRechnungsansatz: row 8 (order id 11, calculation 1, block NULL/0)" + keyless,
                                              "QVRechnungsansatz: row 9 (order id 11, calculation 1, block 0/NULL)" + keyless,
                                              "QVRechnungsansatz: row 10 (order id 11, calculation NULL, block 9/1)" + keyless,
                                              "QVRechnungsansatz: row 11 (order id NULL, calculation 1, block 9/1)" + keyless,
                                              "QVRechnungsansatz: a block is stored once"}));
  EXPECT_EQ(Query(*db, "SELECT ID, Ansatzname, Version FROM QVRechnungsansatz ORDER BY ID"),
            (Rows{{"1", "A", "1"}, {"2", "A", "1"}, {"6", "A", "1"}, {"7", "A", "1"}}));
  EXPECT_EQ(Query(*db, "SELECT ID, typ, Ansatzname FROM QVRechnungsansatzDoppelt ORDER BY ID"),
            (Rows{{"3", "0", "B"}, {"4", "9", "B"}, {"5", "9", "C"}, {"8", "", "N"}, {"9", "0", "N"}, {"10", "9", "N"},
                  {"11", "9", "N"}}));
  EXPECT_FALSE(db->Execute("INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, \"#Auftrag\") VALUES (9, 1, 1, 11)"));
  EXPECT_TRUE(db->Execute("INSERT INTO QVUebergabe (Kennung) VALUES ('x')"));

  report.clear();
  ASSERT_TRUE(UpgradeOffice(*db, report, error)) << error;
  EXPECT_EQ(report, std::vector<std::string>{});
}

// The record of booked hand-overs as the previous host made it gets the name of each
// hand-over's archive aside; the hand-overs recorded before keep theirs, without one.
TEST_P(OfficeUpgradeTest, TheHandOverRecordGetsTheArchivesName) {
  const std::unique_ptr<DbSession> db = Connect();
  ASSERT_TRUE(db);
  for (const char* sql : {"DROP TABLE QVUebergabe", "CREATE TABLE QVUebergabe (ID INTEGER PRIMARY KEY, Kennung TEXT "
                                                    "NOT NULL UNIQUE)",
                          "INSERT INTO QVUebergabe (ID, Kennung) VALUES (1, 'a')"})
    ASSERT_TRUE(db->Execute(sql)) << sql << ": " << db->Errors()[0].message;
  std::vector<std::string> report;
  std::string error;
  ASSERT_TRUE(UpgradeOffice(*db, report, error)) << error;
  EXPECT_EQ(report, std::vector<std::string>{"QVUebergabe: column Archiv added"});
  EXPECT_EQ(Query(*db, "SELECT Kennung, Archiv FROM QVUebergabe"), (Rows{{"a", ""}}));
}

// More repeats than one statement moves: every one is moved and named, none lost.
TEST_P(OfficeUpgradeTest, RepeatsBeyondOneMoveAreAllSetAside) {
  const std::unique_ptr<DbSession> db = Connect();
  ASSERT_TRUE(db);
  for (const char* sql : {"DROP INDEX QVRechnungsansatz_Block",
                          "INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, \"#Auftrag\") "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1201) "
                          "SELECT 9, 1, 1, 20 FROM n"})
    ASSERT_TRUE(db->Execute(sql)) << sql << ": " << db->Errors()[0].message;

  std::vector<std::string> report;
  std::string error;
  ASSERT_TRUE(UpgradeOffice(*db, report, error)) << error;
  EXPECT_EQ(report.size(), 1201u);
  EXPECT_EQ(Query(*db, "SELECT count(*) FROM QVRechnungsansatz"), (Rows{{"1"}}));
  EXPECT_EQ(Query(*db, "SELECT count(*), count(DISTINCT ID) FROM QVRechnungsansatzDoppelt"), (Rows{{"1200", "1200"}}));
}

QV_INSTANTIATE_FOR_BACK_ENDS(OfficeUpgradeTest);

}  // namespace
}  // namespace qv
