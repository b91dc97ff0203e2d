/*
 * Tests the Rechnungstext functions: save, load and insert for another order. They run against an
 * OfficeDatabase that records every statement it receives and can be set to refuse inserts or
 * changes. SaveRechnungstext picks its action from the id and the text. With id 0 it inserts, with
 * an existing id it replaces, and with an empty text it deletes the row or does nothing. A refused
 * statement answers -1 and adds one MSG_ERROR packet, which ErrorCount tallies from the packets
 * the pipe base has shown.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "calc/CalcRegistration.h"
#include "calc/RechnungstextTable.h"
#include "calc/tests/OfficeDatabase.h"
#include "engine/RechnungstextStore.h"

namespace qv::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class RechnungstextTableTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    // The database is created after the pipe base is set up and reset before it is torn down, the
    // reverse order, so it never outlives the base.
    db.emplace();
  }
  void TearDown() override {
    db.reset();
    PipeTest::TearDown();
  }
  size_t ErrorCount() const {
    size_t errors = 0;
    // The comparison yields 0 or 1, so only MSG_ERROR packets add to the sum.
    for (const CMSGPacket& packet : box.shown) errors += packet.kind == MSG_ERROR;
    return errors;
  }

  std::optional<OfficeDatabase> db;
};

TEST_F(RechnungstextTableTest, SavesInsertsReplacesAndDeletesRowsOfTheCurrentOrder) {
  // An empty text with id 0 answers 0 and sends no statement at all.
  EXPECT_EQ(SaveRechnungstext("", 0), 0);
  EXPECT_TRUE(db->recording->statements.empty());

  const int32_t id = SaveRechnungstext("O'Brien", 0);
  ASSERT_GT(id, 0);
  // The columns are id, order and text; the apostrophe goes in and comes back unchanged.
  EXPECT_EQ(db->Texts(), (Rows{{std::to_string(id), "11", "O'Brien"}}));
  EXPECT_EQ(LoadRechnungstext(id), "O'Brien");

  EXPECT_EQ(SaveRechnungstext("b", id), id);
  EXPECT_EQ(db->Texts(), (Rows{{std::to_string(id), "11", "b"}}));

  // An empty text with an existing id deletes the row and answers 0, not the old id.
  EXPECT_EQ(SaveRechnungstext("", id), 0);
  EXPECT_EQ(db->Texts(), Rows{});
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RechnungstextTableTest, LoadsEmptyForIdZeroWithoutStatementAndForAnIdWithoutRow) {
  EXPECT_EQ(LoadRechnungstext(0), "");
  EXPECT_TRUE(db->recording->statements.empty());
  // An id with no row loads as empty and reports no error.
  EXPECT_EQ(LoadRechnungstext(4711), "");
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RechnungstextTableTest, AFailedStatementIsReportedAndAnsweredMinusOne) {
  const int32_t id = SaveRechnungstext("alt", 0);
  ASSERT_GT(id, 0);
  // With both refusals set, the insert, the replace and the delete below each fail, one error
  // apiece.
  db->RefuseTextInserts();
  db->RefuseTextChanges();

  EXPECT_EQ(SaveRechnungstext("neu", 0), -1);
  EXPECT_EQ(SaveRechnungstext("neu", id), -1);
  EXPECT_EQ(SaveRechnungstext("", id), -1);
  EXPECT_EQ(db->Texts(), (Rows{{std::to_string(id), "11", "alt"}}));
  EXPECT_EQ(ErrorCount(), 3u);
}

TEST_F(RechnungstextTableTest, InsertsATextForAnotherOrder) {
  const int32_t id = InsertRechnungstext("Kopie", OfficeDatabase::kOtherAuftragId);
  ASSERT_GT(id, 0);
  // The middle column shows the row belongs to kOtherAuftragId, not to the current order's 11.
  EXPECT_EQ(db->Texts(), (Rows{{std::to_string(id), "21", "Kopie"}}));
}

TEST_F(RechnungstextTableTest, TheRegistrationCallInstallsTheTable) {
  // The store is cleared first, so only RegisterCalcClasses can make the save below reach the
  // table.
  SetRechnungstextStore(nullptr);
  RegisterCalcClasses();
  EXPECT_GT(SaveRechnungstext("x", 0), 0);
  EXPECT_EQ(db->Texts().size(), 1u);
}

}  // namespace
}  // namespace qv::test
