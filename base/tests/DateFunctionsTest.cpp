/*
 * Tests the free date functions over CDatum's packed 16-bit dates. Text is parsed into a date,
 * today is read from a replaceable clock, dates are formatted by pattern, and day numbers and
 * weekdays are computed. Bad input is reported as an error box recorded by PipeTest.
 */
#include "base/DateFunctions.h"

#include <gtest/gtest.h>

#include "base/Datum.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

uint16_t Date(int day, int month, int year) { return CDatum().Make(day, month, year); }

class DateFunctions : public qv::test::PipeTest {
 protected:
  // The clock answers a fixed day, and TearDown puts the real clock back before PipeTest cleans
  // up.
  void SetClock(qv::LocalDate today) {
    qv::SetClockForTests([today] { return today; });
  }
  void TearDown() override {
    qv::SetClockForTests({});
    PipeTest::TearDown();
  }
};

TEST_F(DateFunctions, ParseDateAcceptsOnlyExistingDates) {
  SetClock({2018, 6, 15});
  const struct {
    const char* text;
    uint16_t date;
  } good[] = {
      {"29.02.24", Date(29, 2, 2024)}, {"1.1.99", Date(1, 1, 1999)},   {"1.1.27", Date(1, 1, 2027)},
      {"1.1.28", Date(1, 1, 1928)},    {" 5. 3.18", Date(5, 3, 2018)}, {"29.02.2024", Date(29, 2, 2024)},
      {"31.12.1900", Date(31, 12, 1900)},
  };
  for (const auto& c : good) EXPECT_EQ(ParseDate(c.text), c.date) << c.text;
  EXPECT_TRUE(box.calls.empty());

  for (const char* bad : {"29.02.23", "31.04.18", "1.13.18", "0.1.18", "1.1", "1.1.2028", "1.1.1899", "1.1.199",
                          "1.1.20245", "123.1.18", "1-1-18", "", "45.1.18"}) {
    box.calls.clear();
    // Every rejected text answers today, 15.06.2018, and raises one "Ungültiges Datum" box.
    EXPECT_EQ(ParseDate(bad), Date(15, 6, 2018)) << bad;
    ASSERT_EQ(box.calls.size(), 1u) << bad;
    EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
    EXPECT_EQ(box.calls[0].text, "Ungültiges Datum"_cp);
  }
}

TEST_F(DateFunctions, TodayAfter2027IsNoDateAndReportedOnce) {
  SetClock({2028, 1, 2});
  // A clock past 2027 gives 0, and the second call adds no further box.
  EXPECT_EQ(Today(), 0);
  EXPECT_EQ(Today(), 0);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text,
            "Das heutige Datum 02.01.2028 liegt nach dem 31.12.2027 und kann nicht gespeichert werden");

  SetClock({2027, 12, 31});
  EXPECT_EQ(Today(), Date(31, 12, 2027));
}

TEST(DateFunctionsFormat, FormatDate) {
  const uint16_t date = Date(5, 3, 2018);
  EXPECT_EQ(FormatDate(date), "05.03.18");
  EXPECT_EQ(FormatDate(date, "%j"), "2018");
  EXPECT_EQ(FormatDate(date, "%t.%m.%j2"), "5.3.18");
  EXPECT_EQ(FormatDate(date, "%t2/%m2/%j"), "05/03/2018");
  EXPECT_EQ(FormatDate(Date(1, 1, 2005)), "01.01.05");
  // Year since 1900 from bit 9, month from bit 5, day in the low 5 bits: 118 is 2018, so this is
  // 31 February 2018.
  const uint16_t february31 = (118 << 9) | (2 << 5) | 31;
  EXPECT_EQ(FormatDate(february31), "<ungültig>"_cp);
  EXPECT_EQ(FormatDate(0, "%j"), "<ungültig>"_cp);
  EXPECT_FALSE(IsValidDate(february31));
  EXPECT_TRUE(IsValidDate(Date(29, 2, 2000)));

  int day = 0, month = 0, year = 0;
  UnpackDate(date, day, month, year);
  EXPECT_EQ(day, 5);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(year, 2018);
}

TEST(DateFunctionsFormat, DayNumberAndWeekday) {
  // Weekday 0 is Monday: 02.03.2020 was a Monday, 18.12.2018 a Tuesday.
  EXPECT_EQ(Weekday(Date(18, 12, 2018)), 1);
  EXPECT_EQ(Weekday(Date(2, 3, 2020)), 0);
  // DayNumber counts days from 01.01.1900 as 0, skipping the 29 February that 1900 lacked.
  EXPECT_EQ(DayNumber(Date(1, 1, 1900)), 0);
  EXPECT_EQ(DayNumber(Date(1, 3, 1900)), 59);  // 1900 had no 29 February
  EXPECT_EQ(Weekday(Date(1, 3, 1900)), 3);     // a Thursday
  EXPECT_EQ(DayNumber(Date(1, 3, 2000)) - DayNumber(Date(28, 2, 2000)), 2);
  EXPECT_EQ(Weekday(Date(31, 12, 2027)), 4);   // a Friday
  // An invalid date has weekday -1.
  EXPECT_EQ(Weekday(0), -1);
}

}  // namespace
