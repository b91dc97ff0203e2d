/*
 * Parses and formats packed dates with a strict "d.m.y" reader of its own and leaves decoding,
 * validity and the clock to CDatum. ParseDate reports a bad text and falls back to Today. Today
 * reports a date it cannot store only once per run. DayNumber and Weekday count days
 * arithmetically over the packed range of years.
 */
#include "base/DateFunctions.h"

#include <atomic>

#include "base/Datum.h"
#include "base/MsgPipe.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// The highest value the year bits may hold, that is, the last year minus the first.
constexpr int kMaxYearValue = CDatum::kLastYear - CDatum::kFirstYear;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint16_t Pack(int day, int month, int yearValue) {
  return static_cast<uint16_t>((yearValue << 9) | (month << 5) | day);
}

// Reads a number of 1 to maxDigits digits after blanks and tabs; false when there is none.
bool ReadNumber(std::string_view text, size_t& pos, size_t maxDigits, int& value, size_t& digits) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  value = 0;
  for (digits = 0; digits < maxDigits && pos < text.size() && IsDigit(text[pos]); ++digits, ++pos)
    value = value * 10 + (text[pos] - '0');
  return digits > 0;
}

bool ReadPoint(std::string_view text, size_t& pos) {
  if (pos >= text.size() || text[pos] != '.') return false;
  ++pos;
  return true;
}

// The packed date of a "d.m.y" text, or 0.
uint16_t ReadDate(std::string_view text) {
  size_t pos = 0, digits = 0;
  int day = 0, month = 0, year = 0;
  if (!ReadNumber(text, pos, 2, day, digits) || !ReadPoint(text, pos) || !ReadNumber(text, pos, 2, month, digits) ||
      !ReadPoint(text, pos) || !ReadNumber(text, pos, 4, year, digits))
    return 0;
  // digits is the count of the year's digits. Three-digit years are refused, and a digit after
  // four digits means a longer number, so "1.2.20255" is rejected.
  if ((pos < text.size() && IsDigit(text[pos])) || digits == 3) return 0;
  if (digits == 4)
    year = year >= CDatum::kFirstYear ? year - CDatum::kFirstYear : -1;
  else if (year < 28)
    year += 100;
  if (year < 0 || year > kMaxYearValue || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  const uint16_t date = Pack(day, month, year);
  // IsValidDate catches days that do not exist in the month, such as 31.02.
  return IsValidDate(date) ? date : 0;
}

}  // namespace

void UnpackDate(uint16_t date, int& day, int& month, int& year) {
  const CDatum datum(date);
  day = datum.Day();
  month = datum.Month();
  year = datum.Year();
}

bool IsValidDate(uint16_t date) {
  const CDatum datum(date);
  return CDatum::IsStorable(datum.Day(), datum.Month(), datum.Year());
}

uint16_t ParseDate(std::string_view text) {
  if (const uint16_t date = ReadDate(text)) return date;
  CTMsgPipeHandler::GetCurrent().Error("Ungültiges Datum"_cp);
  return Today();
}

CString FormatDate(uint16_t date) {
  if (!IsValidDate(date)) return "<ungültig>"_cp;
  const CDatum datum(date);
  return qv::Format("%02d.%02d.%02d", datum.Day(), datum.Month(), datum.Year() % 100);
}

CString FormatDate(uint16_t date, std::string_view pattern) {
  if (!IsValidDate(date)) return "<ungültig>"_cp;
  return CDatum(date).FormatPattern(pattern);
}

uint16_t Today() {
  CDatum today;
  // SetToday gives 0 when the clock's date cannot be stored.
  if (today.SetToday() != 0) return today.Packed();
  const qv::LocalDate clock = qv::ClockToday();
  // The atomic flag makes the report happen once even when several threads call Today.
  static std::atomic_flag reported;
  if (clock.year > CDatum::kLastYear && !reported.test_and_set())
    CTMsgPipeHandler::GetCurrent().Error("Das heutige Datum %s liegt nach dem 31.12.2027 und kann nicht gespeichert werden",
                                         qv::Format("%02d.%02d.%04d", clock.day, clock.month, clock.year));
  return 0;
}

int32_t DayNumber(uint16_t date) {
  const CDatum datum(date);
  const int month = datum.Month();
  if (month < 1 || month > 12) return -1;
  const int32_t y = datum.Year() - CDatum::kFirstYear;
  // 1900 (y = 0) was no leap year; every other year divisible by 4 up to 2027 was.
  const bool leapDayPassed = y > 0 && y % 4 == 0 && month > 2;
  // (y - 1) / 4 counts the leap days of the earlier years from 1904 on. For y = 0 it truncates to
  // 0. For 01.03.1904: y = 4, so 1460 + 0 + 59 + 0 + 1 = 1520.
  return 365 * y + (y - 1) / 4 + kDaysBeforeMonth[month - 1] + datum.Day() - 1 + (leapDayPassed ? 1 : 0);
}

int Weekday(uint16_t date) {
  const int32_t dayNumber = DayNumber(date);
  // Day 0 is a Monday, so the remainder counts from Monday as 0.
  return dayNumber < 0 ? -1 : dayNumber % 7;
}
