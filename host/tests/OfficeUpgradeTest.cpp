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
// that both created calculation 1 left: the upgrade keeps the first row of each block,
// moves the others aside and names each, adds the version and the key and the table of
// booked hand-overs; once done, it finds nothing more to do.
TEST_P(OfficeUpgradeTest, AnOlderOfficeGetsVersionKeyAndHandOverTableWithRepeatedRowsSetAsideAndNamed) {
  const std::unique_ptr<DbSession> db = Connect();
  ASSERT_TRUE(db);
  for (const char* sql : {"DROP INDEX QVRechnungsansatz_Block", "DROP TABLE QVUebergabe",
                          "ALTER TABLE QVRechnungsansatz DROP COLUMN Version",
                          "INSERT INTO QVRechnungsansatz (ID, typ, Ansatznr, lfdNummer, \"#Auftrag\", Ansatzname) VALUES "
                          "(1, 0, 1, 0, 11, 'A'), (2, 9, 1, 1, 11, 'A'), (3, 0, 1, 0, 11, 'B'), (4, 9, 1, 1, 11, 'B'), "
                          "(5, 9, 1, 1, 11, 'C'), (6, 0, 2, 0, 11, 'A'), (7, 0, 1, 0, 12, 'A')"})
    ASSERT_TRUE(db->Execute(sql)) << sql << ": " << db->Errors()[0].message;

  std::vector<std::string> report;
  std::string error;
  ASSERT_TRUE(UpgradeOffice(*db, report, error)) << error;
  const std::string moved = " repeats a row with a smaller id and was moved to QVRechnungsansatzDoppelt";
  EXPECT_EQ(report, (std::vector<std::string>{"QVRechnungsansatz: column Version added",
                                              "QVRechnungsansatz: row 3 (order id 11, calculation 1, block 0/0)" + moved,
                                              "QVRechnungsansatz: row 4 (order id 11, calculation 1, block 9/1)" + moved,
                                              "QVRechnungsansatz: row 5 (order id 11, calculation 1, block 9/1)" + moved,
                                              "QVRechnungsansatz: a block is stored once"}));
  EXPECT_EQ(Query(*db, "SELECT ID, Ansatzname, Version FROM QVRechnungsansatz ORDER BY ID"),
            (Rows{{"1", "A", "1"}, {"2", "A", "1"}, {"6", "A", "1"}, {"7", "A", "1"}}));
  EXPECT_EQ(Query(*db, "SELECT ID, typ, Ansatzname FROM QVRechnungsansatzDoppelt ORDER BY ID"),
            (Rows{{"3", "0", "B"}, {"4", "9", "B"}, {"5", "9", "C"}}));
  EXPECT_FALSE(db->Execute("INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, \"#Auftrag\") VALUES (9, 1, 1, 11)"));
  EXPECT_TRUE(db->Execute("INSERT INTO QVUebergabe (Kennung) VALUES ('x')"));

  report.clear();
  ASSERT_TRUE(UpgradeOffice(*db, report, error)) << error;
  EXPECT_EQ(report, std::vector<std::string>{});
}

QV_INSTANTIATE_FOR_BACK_ENDS(OfficeUpgradeTest);

}  // namespace
}  // namespace qv
