/*
 * Tests CDatum, a date packed into 16 bits for 1900 to 2027. It makes, normalises, parses and
 * formats dates, reads today from a replaceable clock and does day arithmetic. Values outside the
 * range are clamped or turned into 0, the empty date.
 */
#include "base/Datum.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// Replaces the clock for one test.
class FixedClock {
 public:
  // Puts the real clock back when the object leaves scope, even if the test fails.
  explicit FixedClock(qv::LocalDate today) {
    qv::SetClockForTests([today] { return today; });
  }
  ~FixedClock() { qv::SetClockForTests({}); }
};

CDatum Date(int day, int month, int year) {
  CDatum date;
  date.Make(day, month, year);
  return date;
}

std::string Dmy(CDatum date) {
  // "0" stands for an invalid or empty date.
  return date.IsValid() ? qv::Format("%02d.%02d.%04d", date.Day(), date.Month(), date.Year()) : "0";
}

TEST(Datum, MakeClampsIntoTheStorableRange) {
  const struct {
    int day, month, year;
    const char* made;
  } cases[] = {
      {31, 2, 2016, "29.02.2016"}, {29, 2, 2000, "29.02.2000"}, {29, 2, 1900, "28.02.1900"},
      {29, 2, 2019, "28.02.2019"}, {1, 1, 27, "01.01.2027"},    {1, 1, 28, "01.01.1928"},
      {5, 3, 1850, "01.01.1900"},  {5, 3, 2030, "31.12.2027"},  {1, 13, 2018, "0"},
      {1, 0, 2018, "0"},           {31, 4, 2018, "30.04.2018"}, {0, 4, 2018, "01.04.2018"},
  };
  for (const auto& c : cases) {
    CDatum date;
    const uint16_t answer = date.Make(c.day, c.month, c.year);
    EXPECT_EQ(answer, date.Packed());
    EXPECT_EQ(Dmy(date), c.made) << c.day << "." << c.month << "." << c.year;
  }
  // 24.12.2018 packs as 118 << 9 | 12 << 5 | 24 = 60416 + 384 + 24 = 60824.
  EXPECT_EQ(Date(24, 12, 2018).Packed(), 60824);
  EXPECT_EQ(Date(24, 12, 2018).Packed(), 0xED98);
}

TEST(Datum, SetNormalisesAndStorableChecks) {
  CDatum date;
  // 0xFFFF holds month 15, so Set answers 0.
  EXPECT_EQ(date.Set(0xFFFF), 0);
  // Day 31 in February 2018 is cut to 28.
  EXPECT_EQ(date.Set((118 << 9) | (2 << 5) | 31), Date(28, 2, 2018).Packed());
  EXPECT_EQ(date.Set(13 << 5 | 1), 0);  // month 13

  // IsStorable accepts only real dates from 01.01.1900 to 31.12.2027.
  EXPECT_TRUE(CDatum::IsStorable(31, 12, 2027));
  EXPECT_TRUE(CDatum::IsStorable(29, 2, 2024));
  EXPECT_FALSE(CDatum::IsStorable(29, 2, 2023));
  EXPECT_FALSE(CDatum::IsStorable(1, 1, 2028));
  EXPECT_FALSE(CDatum::IsStorable(31, 12, 1899));
  EXPECT_FALSE(CDatum::IsStorable(0, 1, 2000));
  EXPECT_FALSE(CDatum::IsStorable(1, 13, 2000));
}

TEST(Datum, ParseReadsOnlyDatesThatExist) {
  const FixedClock clock({2018, 6, 15});
  const struct {
    const char* text;
    const char* parsed;
  } cases[] = {
      {"24.12.18", "24.12.2018"},  {"12/24/18", "24.12.2018"}, {"24-12-2018", "24.12.2018"},
      {"24.12", "24.12.2018"},     {"24.12.", "24.12.2018"},   {" 5 . 3 . 65 ", "05.03.1965"},
      {"1.1.27", "01.01.2027"},    {"1.1.28", "01.01.1928"},   {"29.02.24", "29.02.2024"},
      {"241218", "01.01.2000"},    {"", "01.01.2000"},         // fewer than two parts: unchanged
      {"24.13.18", "0"},           {"24.12.2030", "0"},        {"1.1.1850", "0"},
      {"31.04.2018", "0"},         {"2018-12-24", "0"},        {"0.12.2018", "0"},
      {"29.02.23", "0"},
  };
  for (const auto& c : cases) {
    CDatum date = Date(1, 1, 2000);
    const uint16_t answer = date.Parse(c.text);
    EXPECT_EQ(answer, date.Packed());
    EXPECT_EQ(Dmy(date), c.parsed) << c.text;
  }
}

TEST(Datum, TodayComesFromTheClockWhileStorable) {
  CDatum date = Date(1, 1, 2000);
  {
    // In 2028 the clock's year cannot be stored, so both today and a date without a year give 0.
    const FixedClock clock({2028, 1, 2});
    EXPECT_EQ(date.SetToday(), 0);
    EXPECT_EQ(date.Packed(), 0);
    EXPECT_EQ(date.Parse("24.12"), 0);  // the current year cannot be stored either
  }
  const FixedClock clock({2027, 12, 31});
  date.SetToday();
  EXPECT_EQ(Dmy(date), "31.12.2027");
}

// QA mode is read once per process, so it is switched on in a child process of its own.
TEST(DatumDeathTest, QaModeFixesTodayAt2001) {
  // The threadsafe style runs the death test in a fresh process, so ZANQA is read anew there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    setenv("ZANQA", "1", 1);
    const FixedClock clock({2028, 1, 2});
    CDatum today, christmas;
    today.SetToday();
    christmas.Parse("24.12");
    // QA mode ignores the clock: today is 01.01.2001, and 2001 serves as the year for texts
    // without one.
    const bool ok = IsQaMode() && Dmy(today) == "01.01.2001" && Dmy(christmas) == "24.12.2001";
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(Datum, Format) {
  // %Y%m%d gives the compact 20180305 for 2018, but the test expects the short dotted form for
  // 1965.
  EXPECT_EQ(Date(5, 3, 1965).Format("%Y%m%d"), "05.03.65");
  EXPECT_EQ(Date(5, 3, 2018).Format("%Y%m%d"), "20180305");
  // An empty or invalid date formats as an empty string.
  EXPECT_EQ(CDatum().Format("%Y%m%d"), "");
  EXPECT_EQ(Date(24, 12, 2018).Format(), "24.12.18");
  // Names of days and months come out in German.
  EXPECT_EQ(Date(5, 3, 2018).Format("%A, %d. %B %Y %% %y"), "Montag, 05. März 2018 % 18"_cp);
  EXPECT_EQ(Date(1, 1, 1970).Format("%d|%m|%y"), "01|01|70");
  // Before 1928 two digits would read back as 2000-2027.
  EXPECT_EQ(Date(5, 3, 1915).Format(), "05.03.1915");
  EXPECT_EQ(CDatum(0xFFFF).Format(), "");
}

TEST(Datum, FormatPattern) {
  const struct {
    CDatum date;
    const char* pattern;
    std::string_view text;
  } cases[] = {
      {Date(5, 3, 2018), "%W, %t. %M %j4", "Montag, 5. März 2018"_cp},
      {Date(5, 3, 1965), "%W, %t. %M %j4", "Freitag, 5. März 1965"_cp},
      {Date(5, 3, 2018), "%j%m2%t2", "20180305"},
      {Date(5, 3, 2018), "%M3", "Mär"_cp},
      {Date(5, 3, 2018), "%W2 %m2.%j2 %t5 %j9", "Mo 03.18 00005 02018"},
      {Date(5, 3, 2018), "%x%t%", "5"},
      {CDatum(0xFFFF), "%t", "ungültig"_cp},
      {CDatum(), "%t", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.date.FormatPattern(c.pattern), c.text) << c.pattern;
  // The result is capped at 255 characters.
  EXPECT_EQ(Date(5, 3, 2018).FormatPattern(std::string(300, 'x')).GetLength(), 255);
}

TEST(Datum, DayArithmetic) {
  // DiffDays answers this date minus the other, over the leap day here, and 0 when either is
  // empty.
  EXPECT_EQ(Date(1, 3, 2016).DiffDays(Date(28, 2, 2016)), 2);
  // 46750 days lie between the first and last storable days.
  EXPECT_EQ(Date(1, 1, 1900).DiffDays(Date(31, 12, 2027)), -46750);
  EXPECT_EQ(Date(1, 3, 2016).DiffDays(CDatum()), 0);

  CDatum date = Date(1, 3, 2016);
  EXPECT_EQ(Dmy(CDatum(date.AddDays(-1))), "29.02.2016");
  EXPECT_EQ(Dmy(CDatum(date.AddDays(366))), "01.03.2017");
  // AddDays clamps to the storable range, even for sums near the int limit.
  EXPECT_EQ(Dmy(CDatum(date.AddDays(2000000000))), "31.12.2027");
  EXPECT_EQ(Dmy(CDatum(date.AddDays(-2000000000))), "01.01.1900");
  CDatum none;
  EXPECT_EQ(none.AddDays(5), 0);

  // An OLE date counts days from 30.12.1899, so 01.01.1900 is 2.0. An empty date has no OLE value.
  EXPECT_EQ(Date(1, 1, 1900).ToOleDate(), 2.0);
  EXPECT_EQ(Date(24, 12, 2018).ToOleDate(), 43458.0);
  EXPECT_FALSE(CDatum().ToOleDate().has_value());
}

}  // namespace
