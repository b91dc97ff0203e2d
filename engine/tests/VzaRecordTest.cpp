/*
 * Tests LoadVza and CollectVzaRecords against a database that SetUp fills with processes, invoices
 * and bookings for the order A-11 and the address 50. LoadVza(1, number, replaced) answers three
 * things: the partial invoices that can be chosen (shown), the ones credited into another
 * (creditedElsewhere), and a count of earlier partials. The second test passes the credited
 * records to CollectVzaRecords to draw them in behind their invoice. Amounts stored as decimals
 * come back in hundredths.
 */
#include "engine/VzaRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/AnsatzKopf.h"
#include "engine/Kostentraeger.h"
#include "engine/tests/EngineTestSupport.h"

namespace {

using qv::test::EngineTest;

// Partial invoices of the bearer's address 50 on the order A-11: A (paid in full), B
// credited into A, C credited into B, D cancelled but paid; one numbered like the document
// being written and one of another address are left out.
class VzaRecordTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    // The bearer's address 50 matches the processes below; process 106 of address 51 is left out
    // by it.
    ASSERT_TRUE(SetKostentraeger(1, 50, 100));
    UpdateKostentraegerAnzahl();
    // Process 102 is on order 12, but its invoice 302 is credited into 301. Process 105 carries
    // 7777, the number passed to LoadVza as the document being written.
    Run(R"(INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Korrespondenznr, "#Adresse")
           VALUES (101, 11, 3, '2024-01-10', NULL, 7001, 50), (102, 12, 3, '2024-01-20', '2024-02-01', 7002, 50),
                  (103, 11, 2, '2024-01-30', NULL, 7003, 50), (104, 11, 3, '2024-02-10', NULL, 7004, 50),
                  (105, 11, 3, '2024-02-20', NULL, 7777, 50), (106, 11, 3, '2024-02-20', NULL, 7006, 51))");
    Run(R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag", "#Rechnung#angerechnet_in")
           VALUES (301, 7001, 101, 11, NULL), (302, 7002, 102, 12, 301), (303, 7003, 103, 11, 302),
                  (304, 7004, 104, 11, NULL), (305, 7777, 105, 11, NULL), (306, 7006, 106, 11, NULL))");
    // From the expectations: kinds 1 and 2 are claims, 3 and 203 are VAT, and negative amounts are
    // payments or credits. Invoice 304's claims of +100 and -100 cancel out to 0.
    Run(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag)
           VALUES (301, 1, 1000), (301, 3, 190), (301, -1, -1190),
                  (302, 1, 200), (302, 3, 38), (302, 101, -50), (302, 103, -9.5),
                  (303, 2, 100), (303, 203, 19),
                  (304, 1, 100), (304, 1, -100), (304, 110, -50),
                  (305, 1, 10), (306, 1, 10))");
  }
  void TearDown() override {
    FreeKostentraeger();
    EngineTest::TearDown();
  }

  // Sorting lets the tests compare ids without depending on load order.
  static std::vector<int32_t> Ids(std::vector<CVzaRecord> records) {
    std::vector<int32_t> ids;
    for (const CVzaRecord& record : records) ids.push_back(record.rechnungId);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static const CVzaRecord& Find(const std::vector<CVzaRecord>& records, int32_t id) {
    return *std::find_if(records.begin(), records.end(), [id](const CVzaRecord& r) { return r.rechnungId == id; });
  }
};

TEST_F(VzaRecordTest, PrepaymentsAreLoadedWithTheirPaymentsSplitAndTheCreditedOnesApart) {
  // 305 is left out because its number equals the one being written, and 306 because of its
  // address. 302 and 303 are loaded but kept apart as credited.
  const VzaLoad loaded = LoadVza(1, 7777, 0);
  EXPECT_EQ(Ids(loaded.shown), (std::vector<int32_t>{301, 304}));
  EXPECT_EQ(Ids(loaded.creditedElsewhere), (std::vector<int32_t>{302, 303}));
  EXPECT_EQ(loaded.earlierPartials, 3);

  const CVzaRecord& a = Find(loaded.shown, 301);
  EXPECT_EQ(a.nummer, 7001);
  EXPECT_EQ(a.vorgangId, 101);
  EXPECT_EQ(a.vorgangsart, 3);
  EXPECT_EQ(a.datum, CDatum().Make(10, 1, 24));
  // 1000.00 in the table reads as 100000 hundredths; the payment of -1190 splits into 1000.00 net
  // and 190.00 VAT.
  EXPECT_EQ(a.forderung, 100000);
  EXPECT_EQ(a.ust, 19000);
  EXPECT_EQ(a.zahlNetto, 100000);
  EXPECT_EQ(a.zahlUst, 19000);
  EXPECT_EQ(a.offen, 1);
  EXPECT_EQ(a.abschnittPasst, 1);

  // A claimed amount of 0: the whole payment is net.
  const CVzaRecord& d = Find(loaded.shown, 304);
  EXPECT_EQ(d.forderung, 0);
  // The payment of -50 (kind 110) goes wholly to net: 5000.
  EXPECT_EQ(d.zahlNetto, 5000);
  EXPECT_EQ(d.zahlUst, 0);

  const CVzaRecord& b = Find(loaded.creditedElsewhere, 302);
  // The credited amounts come from the bookings -50 (kind 101) and -9.5 (kind 103), as 5000 and
  // 950 hundredths.
  EXPECT_EQ(b.anrechNetto, 5000);
  EXPECT_EQ(b.anrechUst, 950);
  EXPECT_EQ(b.angerechnetIn, 301);
  EXPECT_EQ(b.anderweitigAngerechnet, 1);
  EXPECT_EQ(b.offen, 0);
  EXPECT_EQ(b.abschnittPasst, 0);  // section 1, the calculation starts at 0

  // Replacing B: C, credited into B, can be chosen again.
  EXPECT_EQ(Ids(LoadVza(1, 7777, 302).shown), (std::vector<int32_t>{301, 303, 304}));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(VzaRecordTest, ChoosingAWithVeaDrawsInBAndCWhichKeepTheirCreditedMark) {
  VzaLoad loaded = LoadVza(1, 7777, 0);
  std::vector<CVzaRecord> list = {Find(loaded.shown, 301)};
  // The chain follows angerechnetIn from A: 302 points at 301, and 303 points at 302.
  EXPECT_EQ(CollectVzaRecords(loaded.creditedElsewhere, list), 0);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].rechnungId, 301);
  EXPECT_EQ(list[1].rechnungId, 302);
  EXPECT_EQ(list[2].rechnungId, 303);
  EXPECT_EQ(list[1].anderweitigAngerechnet, 1);
  EXPECT_EQ(list[2].anderweitigAngerechnet, 1);
}

}  // namespace
