// Time-billing sums and the hours read from the order's day sheets.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ZeitDaten.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

class ZeitDatenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With this rounding the day-sheet hours are rounded up to quarters: 0.10 h reads as 25
    // hundredths and 0.30 h as 50.
    descriptor.parameters.timeRounding = {2, 25, 25, 1};
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    // Employee 7 is in group 1 (BUE) and employee 8 in group 2 (AUS).
    Run("INSERT INTO QVMitarbeitergruppe (ID, Kurzname, Name) VALUES (1, 'BUE', 'Buero'), (2, 'AUS', 'Aussen')");
    Run(R"(INSERT INTO QVMitarbeiter (ID, "#Mitarbeitergruppe") VALUES (7, 1), (8, 2))");
    Run(R"(INSERT INTO "QVTätigkeitsart" (ID, Kurzname, aussen, besonders) VALUES
           (1, 'AU', 1, 0), (2, 'IN', 0, 0), (3, 'NA', 1, 1))"_cp);
    // The data version decides which SQL the reading uses, as the last tests check.
    Run("INSERT INTO QVParameter (Name, Wert) VALUES ('Datenversion', '143')");
    InitZeitDaten();
    ResetMitarbeitergruppen();
    // Both sides of MA name the office group BUE, so the hours of employee 7 count for MA.
    ParseMitarbeitergruppe("MA/I=Meister;;60.00;0;BUE");
    ParseMitarbeitergruppe("MA/A=Meister;;60.00;0;BUE");
    CDatum von, bis;
    // The settlement period is April 2024; lines outside it are not read.
    SetKopfAbschnittVon(0);
    SetKopfAbschnittBis(1);
    SetKopfAbrechnenVon(von.Make(1, 4, 2024));
    SetKopfAbrechnenBis(bis.Make(30, 4, 2024));
  }
  void TearDown() override {
    FreeZeitDaten();
    EngineTest::TearDown();
  }

  // A day-sheet line of the order in April 2024.
  void Book(int employee, const char* date, const char* hours, int activity) {
    Run(std::string(R"(INSERT INTO QVTagezeile ("#Auftrag", Datum, abgerechnet, "#Mitarbeiter", "Soll#Dauer",
                     "#Tätigkeitsart") VALUES (12, ')"_cp) +
        date + "', 0, " + std::to_string(employee) + ", " + hours + ", " + std::to_string(activity) + ")");
  }
};

TEST_F(ZeitDatenTest, HoursAtARateAreMoneyRoundedHalfAwayFromZero) {
  const struct {
    int32_t stunden;
    int32_t satz;
    int64_t betrag;
  } cases[] = {{350, 9600, 33600}, {325, 7400, 24050}, {1, 50, 1}, {1, 49, 0}, {-1, 50, -1},
               {2147483647, 2147483647, 46116860141324206}};
  // The product of hours and rate is divided by 100, rounding half away from zero: 350 * 9600 /
  // 100 = 33600, 1 * 50 gives 0.5 and so 1, and -1 * 50 gives -1. The last case, 2147483647
  // squared, fits only in 64 bits.
  for (const auto& c : cases) EXPECT_EQ(StundenBetrag(c.stunden, c.satz), c.betrag) << c.stunden << " " << c.satz;
}

TEST_F(ZeitDatenTest, SumOfRateTimesHoursRoundsToHundredthsIn64Bits) {
  const struct {
    const char* satz;
    int32_t stunden;
    int64_t betrag;
  } cases[] = {{"60.00", 150, 9000}, {"60.00", 151, 9060}, {"100.00", 250000, 25000000}};
  for (const auto& c : cases) {
    ResetMitarbeitergruppen();
    ParseMitarbeitergruppe(std::string("MA/I=Meister;;") + c.satz + ";0");
    SetMitarbeitergruppeStunden("MA", 0, c.stunden);
    EXPECT_EQ(SumStundenBetrag(1), c.betrag) << c.stunden;
  }
}

TEST_F(ZeitDatenTest, DaySheetHoursAreRoundedUpPerEmployeeAndSide) {
  Book(7, "2024-04-02", "0.10", 1);
  Book(7, "2024-04-03", "0.30", 2);
  Book(7, "2024-05-02", "1.00", 2);  // after the period
  // Activity 1 is external (side 1) and activity 2 internal (side 0). The May line lies outside
  // the period, which leaves 25 + 50 = 75.
  ReadStundenAusTagebuechern(1);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 1), 25);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 0), 50);
  EXPECT_EQ(SumStunden(3), 75);
}

TEST_F(ZeitDatenTest, SpecialActivitiesCountOnlyInTheirMode) {
  // Activity 3 is marked besonders: it is skipped in mode 1 and counted in mode 2.
  Book(7, "2024-04-02", "1.00", 3);
  ReadStundenAusTagebuechern(1);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 1), 0);
  ReadStundenAusTagebuechern(2);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 1), 100);
}

// The day sheets hold lines for 400 employees; one more ends the program.
TEST_F(ZeitDatenTest, DaySheetsOfMoreThan400EmployeesAreAFatalError) {
  std::string employees, lines;
  for (int id = 1001; id <= 1401; ++id) {
    // The line of employee 1401 is already billed, so the first read sees exactly 400 employees at
    // 1.00 h each.
    const std::string billed = id == 1401 ? "1" : "0";  // the 401st waits
    employees += (id == 1001 ? "(" : ", (") + std::to_string(id) + ", 1)";
    lines += (id == 1001 ? "(12, '2024-04-02', " : ", (12, '2024-04-02', ") + billed + ", " + std::to_string(id) +
             ", 1, 2)";
  }
  Run(R"(INSERT INTO QVMitarbeiter (ID, "#Mitarbeitergruppe") VALUES )" + employees);
  Run(std::string(R"(INSERT INTO QVTagezeile ("#Auftrag", Datum, abgerechnet, "#Mitarbeiter", "Soll#Dauer",
                     "#Tätigkeitsart") VALUES )"_cp) + lines);
  ReadStundenAusTagebuechern(1);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 0), 400 * 100);
  EXPECT_TRUE(fatalTexts.empty());

  // Once every line is unbilled, the 401st employee ends the process with the fatal text.
  Run("UPDATE QVTagezeile SET abgerechnet = 0");
  EXPECT_THROW(ReadStundenAusTagebuechern(1), ProcessEnded);
  EXPECT_EQ(fatalTexts, std::vector<std::string>{"zu viele Mitarbeiter"});
}

TEST_F(ZeitDatenTest, UnlistedOfficeGroupGoesToTheCatchAllGroup) {
  // Employee 8 is in group AUS, which no group lists, so the hours go to "-". SumStunden then
  // holds only the 0.50 h of employee 7.
  Book(8, "2024-04-02", "1.00", 2);
  Book(7, "2024-04-02", "0.50", 2);
  ReadStundenAusTagebuechern(1);
  EXPECT_EQ(GetMitarbeitergruppeStunden("-", 0), 100);
  EXPECT_EQ(SumStunden(3), 50);
}

TEST_F(ZeitDatenTest, DataVersionIsComparedAsANumber) {
  // Compared as text, "1000" would sort below "143". Compared as numbers, it counts as newer and
  // selects the abrechnen_als column, while "99" does not.
  for (const auto& [version, newColumns] : {std::pair{"99", false}, {"1000", true}, {"143", true}}) {
    Run(std::string("UPDATE QVParameter SET Wert = '") + version + "' WHERE Name = 'Datenversion'");
    InitZeitDaten();
    // The recording is cleared after InitZeitDaten, so only the SQL of the reading itself is
    // searched.
    recording->statements.clear();
    ReadStundenAusTagebuechern(1);
    const bool usesColumn = std::any_of(recording->statements.begin(), recording->statements.end(),
                                        [](const std::string& sql) { return sql.find("abrechnen_als") != sql.npos; });
    EXPECT_EQ(usesColumn, newColumns) << version;
  }
}

TEST_F(ZeitDatenTest, ReadingIsArmedUntilSwitchedOff) {
  // After TestTagebuchEinlesen(false), the reading adds no hours; the later call with true answers
  // false.
  EXPECT_TRUE(TestTagebuchEinlesen(false));
  Book(7, "2024-04-02", "1.00", 2);
  ReadStundenAusTagebuechern(1);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 0), 0);
  EXPECT_FALSE(TestTagebuchEinlesen(true));
}

}  // namespace
}  // namespace qv::test
