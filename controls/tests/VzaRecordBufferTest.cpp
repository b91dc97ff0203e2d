/*
 * Tests CVzaRecordBuffer against an engine database that SetUp fills with processes, invoices and
 * bookings for order A-11 and address 50. Reload(1, 7777, replaced) splits the invoices into a
 * shown list and a list of those credited elsewhere. When the buffer was built with a pointer to
 * an int, Reload also writes a count of the partial invoices into it. Other tests make a row
 * current and read its fields by number, check rows outside the list, and draw credited invoices
 * into a chosen list with AddCredited.
 */
#include "controls/VzaRecordBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/Datum.h"
#include "engine/Kostentraeger.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/mfc/Exception.h"

namespace {

using qv::test::EngineTest;

// The bearer's address 50 has three partial invoices on order A-11: A (7001), B (7002)
// credited into A, and C (7004); 7777 is the document being written.
class VzaRecordBufferTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddOrder();
    // Each context step is asserted, so a failing order or bearer setting stops the test before
    // any rows are inserted.
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    ASSERT_TRUE(SetKostentraeger(1, 50, 100));
    UpdateKostentraegerAnzahl();
    Run(R"(INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Korrespondenznr, "#Adresse")
           VALUES (101, 11, 3, '2024-01-10', NULL, 7001, 50), (102, 11, 3, '2024-01-20', NULL, 7002, 50),
                  (104, 11, 3, '2024-02-10', NULL, 7004, 50), (105, 11, 3, '2024-02-20', NULL, 7777, 50))");
    // Invoice 302 names 301 in "#Rechnung#angerechnet_in", which puts B into the
    // credited-elsewhere list. Invoice 305 belongs to the document being written.
    Run(R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag", "#Rechnung#angerechnet_in")
           VALUES (301, 7001, 101, 11, NULL), (302, 7002, 102, 11, 301), (304, 7004, 104, 11, NULL),
                  (305, 7777, 105, 11, NULL))");
    // Amounts come back as CBetrag scaled by 100: the booking of 1000 on 301 is expected as
    // CBetrag(100000), and 190 as CBetrag(19000).
    Run(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag)
           VALUES (301, 1, 1000), (301, 3, 190), (301, -1, -1190),
                  (302, 1, 200), (302, 3, 38), (302, 101, -50), (302, 103, -9.5),
                  (304, 1, 300), (304, 3, 57), (305, 1, 10))");
  }
  void TearDown() override {
    FreeKostentraeger();
    EngineTest::TearDown();
  }

  static std::vector<int32_t> Ids(const std::vector<CVzaRecord>& records) {
    std::vector<int32_t> ids;
    for (const CVzaRecord& record : records) ids.push_back(record.rechnungId);
    // Sorting makes the comparisons independent of the order the buffer keeps.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Returns -1 when no row of the buffer carries the ID.
  static int32_t RowOf(CVzaRecordBuffer& buffer, int32_t id) {
    for (int32_t row = 0; row < buffer.GetRecordCount(); ++row)
      if (buffer.GetRecord(row).rechnungId == id) return row;
    return -1;
  }
};

TEST_F(VzaRecordBufferTest, ReloadSplitsTheListsAndCountsThePartialInvoices) {
  // The 99 shows that Reload overwrites the counter.
  int counter = 99;
  CVzaRecordBuffer buffer(&counter);
  buffer.Reload(1, 7777, 0);
  EXPECT_EQ(Ids(buffer.Shown()), (std::vector<int32_t>{301, 304}));
  EXPECT_EQ(Ids(buffer.CreditedElsewhere()), (std::vector<int32_t>{302}));
  EXPECT_EQ(buffer.GetRecordCount(), 2);
  // The counter becomes 3, one for each of A, B and C.
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  // Naming A as replaced brings B back into the shown list, and A, the document being
  // written, is no advance of its own.
  buffer.Reload(1, 7777, 301);
  EXPECT_EQ(Ids(buffer.Shown()), (std::vector<int32_t>{302, 304}));
  EXPECT_TRUE(buffer.CreditedElsewhere().empty());

  CVzaRecordBuffer withoutCounter;  // no counter to set
  withoutCounter.Reload(1, 7777, 0);
  EXPECT_EQ(withoutCounter.GetRecordCount(), 2);
}

TEST_F(VzaRecordBufferTest, FieldsOfTheCurrentRowAndRowsOutsideTheList) {
  CVzaRecordBuffer buffer;
  buffer.Reload(1, 7777, 0);
  ASSERT_EQ(buffer.SetCurrentRecord(RowOf(buffer, 301)), 0);
  CFeldInhalt value;
  // The expected amounts are built with CBetrag::Format, so the test follows that format rather
  // than fixing a text.
  const std::pair<int32_t, CString> texts[] = {
      {141, "7001"}, {142, "3"}, {144, CBetrag(100000).Format()}, {145, CBetrag(19000).Format()},
      {146, CBetrag(100000).Format()}, {147, CBetrag(19000).Format()}};
  for (const auto& [field, text] : texts) {
    SCOPED_TRACE(field);
    EXPECT_EQ(buffer.GetFieldValue(field, value), 0);
    EXPECT_EQ(value.GetText(), text);
  }
  // Field 143 is read through GetDatum and compared as a packed CDatum.
  EXPECT_EQ(buffer.GetFieldValue(143, value), 0);
  EXPECT_EQ(value.GetDatum().Packed(), CDatum().Make(10, 1, 24));

  // Fields 148 and 140 answer 0 but leave the value as it was, so "untouched" survives both calls.
  value.SetText("untouched");
  EXPECT_EQ(buffer.GetFieldValue(148, value), 0);
  EXPECT_EQ(buffer.GetFieldValue(140, value), 0);
  EXPECT_EQ(value.GetText(), "untouched");

  // Row 5 lies past the two records. ReadRecord still answers 0, but GetFieldValue on that row
  // answers -1. GetRecord throws a CInvalidArgException pointer, which the catcher must Delete.
  EXPECT_EQ(buffer.ReadRecord(5), 0);
  buffer.SetCurrentRecord(5);
  EXPECT_EQ(buffer.GetFieldValue(141, value), -1);
  const auto throwsInvalidArgument = [&buffer](int32_t row) {
    try {
      buffer.GetRecord(row);
    } catch (CInvalidArgException* e) {
      e->Delete();
      return true;
    }
    return false;
  };
  // Valid rows run from 0 to GetRecordCount() - 1. Rows just past either end throw.
  EXPECT_TRUE(throwsInvalidArgument(buffer.GetRecordCount()));
  EXPECT_TRUE(throwsInvalidArgument(-1));
  EXPECT_FALSE(throwsInvalidArgument(0));
}

TEST_F(VzaRecordBufferTest, AddCreditedDrawsInWhatWasCreditedIntoTheChoice) {
  CVzaRecordBuffer buffer;
  buffer.Reload(1, 7777, 0);
  std::vector<CVzaRecord> list = {buffer.GetRecord(RowOf(buffer, 301))};
  // The list starts with 301 only. AddCredited appends 302 because 302 was credited into 301.
  buffer.AddCredited(list);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{301, 302}));
}

}  // namespace
