// The order context: the order's rows, the conditions on its day sheets and incidental
// costs, fixed prices, values and the firm.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SqlCursor.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

// Fixture on order A-11 with rows 11 and 12. Row 11 gets building and land values of 1234.56,
// order type 3 and firm 1. Type 3 points to firm 2, so the firm test can tell which link was read.
class AuftragKontextTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddOrder();
    Run(R"(UPDATE QVAuftrag SET "Gebäudewert" = 1234.56, Bodenwert = 1234.56, "#Auftragsart" = 3, "#Firma" = 1
           WHERE ID = 11)"_cp);
    Run("INSERT INTO QVFirma (ID, Kurzname) VALUES (1, 'Nord'), (2, 'Ost')");
    Run(R"(INSERT INTO QVAuftragsart (ID, "#Firma") VALUES (3, 2))");
    // Selected after the updates, so the context reads the new values.
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  }

  // The ids of the day-sheet lines the condition selects.
  std::vector<std::string> SelectedLines(const std::string& condition, const DbParams& params) {
    // Runs the condition with its bound parameters and collects the first column of each line,
    // ordered by id, until MoveNext stops returning SQL_OK.
    CSqlCursor lines("QVTagezeile", "ID");
    std::vector<std::string> ids;
    EXPECT_TRUE(lines.Select("ID", condition, params, "ID"));
    while (lines.MoveNext() == SQL_OK) ids.emplace_back(std::string_view(lines.GetColumnText(1)));
    return ids;
  }
};

TEST_F(AuftragKontextTest, RowsGiveTheIdListTheHighestSectionAndTheSumOfFixedPrices) {
  EXPECT_EQ(kontext.GetAuftragId(), 11);
  EXPECT_EQ(kontext.GetAuftragIdListe(), "11,12");
  EXPECT_EQ(kontext.GetHoechsterAbschnitt(), 1);
  // Sums are in hundredths. Sections 1 to 1 give only row 12's 234.56 as 23456, so sections 0 to 1
  // show that row 11 holds 1000.00.
  EXPECT_EQ(kontext.GetFestpreisSumme(0, 1).GetAmount(), 123456);
  EXPECT_EQ(kontext.GetFestpreisSumme(1, 1).GetAmount(), 23456);
  CDatum created;
  created.Make(1, 2, 2018);
  EXPECT_EQ(kontext.GetAngelegt(), created.Packed());
}

TEST_F(AuftragKontextTest, FilterSelectsTheUnbilledLinesOfTheSectionsWithinThePeriod) {
  Run(R"(INSERT INTO QVTagezeile (ID, "#Auftrag", Datum, abgerechnet) VALUES
         (1, 11, '2018-12-01', 0), (2, 12, '2018-12-31', 0), (3, 11, '2019-01-01', 0),
         (4, 12, '2018-12-15', 1), (5, 11, '2018-11-30', 0), (6, 20, '2018-12-10', 0))");
  CDatum from, to;
  from.Make(1, 12, 2018);
  to.Make(31, 12, 2018);
  DbParams params;
  const std::string condition = kontext.GetAuftragsFilter(params, 0, 1, from.Packed(), to.Packed(), "QVTagezeile");
  EXPECT_EQ(SelectedLines(condition, params), (std::vector<std::string>{"1", "2"}));

  DbParams none;
  // Sections 5 to 6 hold no row, so the condition starts with the always-false 0=1 and selects
  // nothing.
  const std::string noSection = kontext.GetAuftragsFilter(none, 5, 6, from.Packed(), to.Packed(), "QVTagezeile");
  EXPECT_EQ(noSection.substr(0, 3), "0=1");
  EXPECT_TRUE(SelectedLines(noSection, none).empty());
}

TEST_F(AuftragKontextTest, FilterEndingOnTheLastStorableDayStillCountsIt) {
  Run(R"(INSERT INTO QVTagezeile (ID, "#Auftrag", Datum, abgerechnet) VALUES (1, 11, '2027-12-31', 0))");
  CDatum to;
  to.Make(31, 12, 2027);
  DbParams params;
  // With the period ending on 31.12.2027, the line dated that same day is still selected.
  const std::string condition = kontext.GetAuftragsFilter(params, 0, 1, 0, to.Packed(), "QVTagezeile");
  EXPECT_EQ(SelectedLines(condition, params), std::vector<std::string>{"1"});
}

TEST_F(AuftragKontextTest, BuildingValueInWholeUnitsAndLandValueInHundredths) {
  // 1234.56 rounds to 1235 whole units, while the land value keeps all 123456 hundredths. The free
  // function returns the same building value.
  EXPECT_EQ(kontext.GetGebaeudewert(), 1235);
  EXPECT_EQ(kontext.GetBodenwert(), 123456);
  EXPECT_EQ(GetGebaeudewert(), 1235);
}

TEST_F(AuftragKontextTest, FixedPriceIsSavedOnTheFirstRowOnly) {
  // 150000 on the first row plus row 12's 23456 gives 173456. A save on row index 1 returns false
  // and leaves the sum unchanged.
  EXPECT_TRUE(kontext.SaveFestpreis(0, CBetrag(150000)));
  EXPECT_EQ(kontext.GetFestpreisSumme(0, 1).GetAmount(), 173456);
  EXPECT_FALSE(kontext.SaveFestpreis(1, CBetrag(99)));
  EXPECT_EQ(kontext.GetFestpreisSumme(0, 1).GetAmount(), 173456);
  const auto rows = real->Execute("SELECT ID, Festpreis FROM QVAuftrag ORDER BY ID")->rows;
  // The table holds the amounts as decimal text, 1500 and 234.56.
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"11", "1500"}, {"12", "234.56"}}));
}

TEST_F(AuftragKontextTest, UnknownNumberKeepsTheOrderSelectedBefore) {
  // An unknown number returns -1 and reports an error, while the id and id list still describe
  // A-11.
  EXPECT_EQ(kontext.SetAuftrag("X-999"), -1);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Auftrag nicht vorhanden"});
  EXPECT_EQ(kontext.GetAuftragId(), 11);
  EXPECT_EQ(kontext.GetAuftragIdListe(), "11,12");
}

TEST_F(AuftragKontextTest, MissingCreationProcessIsShownButSelects) {
  // Without the creation process the selection still returns 0, but it shows an error and gives a
  // creation date of 0.
  Run("DELETE FROM QVVorgang");
  EXPECT_EQ(kontext.SetAuftrag("A-11"), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Vorgang \"Auftrag angelegt\" fehlt"});
  EXPECT_EQ(kontext.GetAngelegt(), 0);
}

TEST_F(AuftragKontextTest, FirmHangsOnTheOrderOrInTheOlderLayoutOnItsType) {
  EXPECT_EQ(kontext.GetFirmaKurzname(), "Nord");
  // Once the order has no #Firma column, the firm comes from order type 3, which is firm 2.
  Run(R"(ALTER TABLE QVAuftrag DROP COLUMN "#Firma")");
  ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  EXPECT_EQ(kontext.GetFirmaKurzname(), "Ost");
}

}  // namespace
}  // namespace qv::test
