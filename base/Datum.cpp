/*
 * Implements CDatum's packed date on std::chrono calendar types. It reads date texts, clamps
 * out-of-range parts, formats by two pattern languages, and does day arithmetic. Each operation
 * that needs a real day first goes through DayNumberOf, which refuses packed values that are not
 * storable dates. Today's date comes from ClockToday, which tests may replace through
 * SetClockForTests. QA mode, set by the environment variable ZANQA, fixes today and a missing year
 * to 2001.
 */
#include "base/Datum.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/runtime/DateNames.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

using namespace qv::literals;
namespace chr = std::chrono;

namespace qv {
namespace {

std::function<LocalDate()>& InstalledClock() {
  // A function-local static exists before any caller needs it, even during static initialisation.
  static std::function<LocalDate()> clock;
  return clock;
}

}  // namespace

LocalDate ClockToday() {
  // An empty function object means no test clock is installed, so the system's local time is used.
  if (const auto& clock = InstalledClock()) return clock();
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

void SetClockForTests(std::function<LocalDate()> clock) { InstalledClock() = std::move(clock); }

}  // namespace qv

bool IsQaMode() {
  // The environment is read once; later changes to ZANQA have no effect.
  static const bool qaMode = std::getenv("ZANQA") != nullptr;
  return qaMode;
}

namespace {

using qv::kMonthNames;
using qv::kWeekdayNames;

constexpr int kQaYear = 2001;
constexpr size_t kPatternLimit = 255;

// Gregorian rule: 1900 is no leap year, 2000 is one.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Expects a valid day and month and a year within the packed range.
uint16_t Pack(int day, int month, int year) {
  return static_cast<uint16_t>(((year - CDatum::kFirstYear) << 9) | (month << 5) | day);
}

chr::sys_days DayNumber(int day, int month, int year) {
  return chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{static_cast<unsigned>(day)};
}

// The day number of a packed value that holds a real date.
std::optional<chr::sys_days> DayNumberOf(const CDatum& date) {
  if (!CDatum::IsStorable(date.Day(), date.Month(), date.Year())) return std::nullopt;
  return DayNumber(date.Day(), date.Month(), date.Year());
}

// The parts of a date text: split at "/", "-" and ".", each part trimmed; two separators
// in a row give an empty part, an empty last part is dropped.
std::vector<std::string_view> SplitDateText(std::string_view text) {
  std::vector<std::string_view> parts;
  auto add = [&](std::string_view part) {
    const size_t first = part.find_first_not_of(CString::kWhitespace);
    part = first == std::string_view::npos ? std::string_view() : part.substr(first);
    part = part.substr(0, part.find_last_not_of(CString::kWhitespace) + 1);
    parts.push_back(part);
  };
  size_t start = 0;
  for (size_t separator; (separator = text.find_first_of("/-.", start)) != std::string_view::npos;
       start = separator + 1)
    add(text.substr(start, separator - start));
  add(text.substr(start));
  // add runs at least once, so back() exists. "1.2." gives "1", "2"; "1..3" gives "1", "", "3".
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

// A part read like atol: a leading number, else 0.
int ReadPart(std::string_view part) {
  int64_t value = 0;
  qv::ScanInteger(part, value, {.skipBlanks = true});
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// c_encoding counts from Sunday as 0 to Saturday as 6, so the weekday names are indexed that way.
int WeekdayIndex(chr::sys_days day) { return static_cast<int>(chr::weekday{day}.c_encoding()); }

// A number without leading zeros, or with a width the last digits of its five-digit form.
void AppendNumber(std::string& out, int value, int width) {
  if (width == 0) {
    out += qv::Format("%d", value);
    return;
  }
  // 2018 with width 2 gives "02018", then "18". A width above 5 keeps all five digits.
  const std::string digits = qv::Format("%05d", value);
  out += digits.substr(digits.size() - std::min<size_t>(width, digits.size()));
}

void AppendName(std::string& out, std::string_view name, int width) {
  out += width == 0 ? name : name.substr(0, width);
}

}  // namespace

uint16_t CDatum::Make(uint16_t dayArg, uint16_t monthArg, uint16_t yearArg) {
  int day = dayArg, month = monthArg, year = yearArg;
  if (month < 1 || month > 12) return packed_ = 0;
  // Makes 0-27 into 2000-2027 and 28-99 into 1928-1999.
  if (year < 100) year += year <= 27 ? 2000 : 1900;
  // Years outside the range clamp to the first or last storable day. Inside it, the day is clamped
  // to the month's length, so Make(31, 4, 2020) gives 30.04.2020.
  if (year < kFirstYear) {
    day = 1;
    month = 1;
    year = kFirstYear;
  } else if (year > kLastYear) {
    day = 31;
    month = 12;
    year = kLastYear;
  }
  return packed_ = Pack(std::clamp(day, 1, DaysInMonth(month, year)), month, year);
}

uint16_t CDatum::Set(uint16_t packed) {
  packed_ = packed == kInvalidMarker ? 0 : packed;
  // Rebuilding from the stored parts normalises them, for example a day 0 to 1 or a bad month to
  // 0.
  if (packed_ != 0) Make(Day(), Month(), Year());
  return packed_;
}

bool CDatum::IsStorable(int day, int month, int year) {
  return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(month, year);
}

uint16_t CDatum::Parse(std::string_view text) {
  const std::vector<std::string_view> parts = SplitDateText(text);
  // Fewer than two parts leave the date unchanged; an unstorable date below gives 0 instead.
  if (parts.size() < 2) return packed_;
  // Any "/" means month first: "12/31/20" is 31.12.2020.
  const bool monthFirst = text.find('/') != std::string_view::npos;
  const int day = ReadPart(parts[monthFirst ? 1 : 0]);
  const int month = ReadPart(parts[monthFirst ? 0 : 1]);
  int year = parts.size() > 2 ? ReadPart(parts[2]) : IsQaMode() ? kQaYear : qv::ClockToday().year;
  if (year >= 0 && year < 100) year += year <= 27 ? 2000 : 1900;
  return packed_ = IsStorable(day, month, year) ? Pack(day, month, year) : 0;
}

uint16_t CDatum::SetToday() {
  if (IsQaMode()) return packed_ = Pack(1, 1, kQaYear);
  const qv::LocalDate today = qv::ClockToday();
  if (!IsStorable(today.day, today.month, today.year)) return packed_ = 0;
  return packed_ = Pack(today.day, today.month, today.year);
}

CString CDatum::Format(std::string_view pattern) const {
  const std::optional<chr::sys_days> dayNumber = DayNumberOf(*this);
  if (!dayNumber) return {};
  // Dates before 1970 ignore the pattern and use a fixed day-month-year form.
  if (Year() < 1970) {
    // Two digits would read back as 2000-2027 for the years before 1928.
    if (Year() < 1928) return qv::Format("%02d.%02d.%04d", Day(), Month(), Year());
    // 1955 gives "55".
    return qv::Format("%02d.%02d.%02d", Day(), Month(), Year() - kFirstYear);
  }
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    switch (const char letter = pattern[++i]) {
      case 'd': out += qv::Format("%02d", Day()); break;
      case 'm': out += qv::Format("%02d", Month()); break;
      case 'y': out += qv::Format("%02d", Year() % 100); break;
      case 'Y': out += qv::Format("%d", Year()); break;
      case 'B': out += kMonthNames[Month() - 1]; break;
      case 'A': out += kWeekdayNames[WeekdayIndex(*dayNumber)]; break;
      case '%': out += '%'; break;
      // Unknown letters are copied with their percent sign, while a lone "%" at the end is copied
      // as is.
      default: out.append({'%', letter}); break;
    }
  }
  return out;
}

CString CDatum::FormatPattern(std::string_view pattern) const {
  if (packed_ == 0) return {};
  const std::optional<chr::sys_days> dayNumber = DayNumberOf(*this);
  if (!dayNumber) return "ungültig"_cp;
  std::string out;
  // The loop stops once the limit is reached; the last append may pass it, and the resize below
  // cuts it back.
  for (size_t i = 0; i < pattern.size() && out.size() < kPatternLimit;) {
    const char c = pattern[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone "%" at the end writes nothing.
    if (i == pattern.size()) break;
    const char letter = pattern[i++];
    int width = 0;
    // Only j, m, t, M and W take a width: "%M3" of March gives the name's first three characters.
    if (std::string_view("jmtMW").find(letter) != std::string_view::npos && i < pattern.size() &&
        pattern[i] >= '0' && pattern[i] <= '9')
      width = pattern[i++] - '0';
    switch (letter) {
      case 'j': AppendNumber(out, Year(), width); break;
      case 'm': AppendNumber(out, Month(), width); break;
      case 't': AppendNumber(out, Day(), width); break;
      case 'M': AppendName(out, kMonthNames[Month() - 1], width); break;
      case 'W': AppendName(out, kWeekdayNames[WeekdayIndex(*dayNumber)], width); break;
      default: break;  // an unknown letter writes nothing
    }
  }
  if (out.size() > kPatternLimit) out.resize(kPatternLimit);
  return out;
}

int32_t CDatum::DiffDays(CDatum other) const {
  const auto self = DayNumberOf(*this), from = DayNumberOf(other);
  // When either date is not storable, the answer is 0, the same as for equal dates.
  if (!self || !from) return 0;
  return static_cast<int32_t>((*self - *from).count());
}

uint16_t CDatum::AddDays(int32_t days) {
  const std::optional<chr::sys_days> start = DayNumberOf(*this);
  if (!start || days == 0) return packed_;
  const int64_t first = DayNumber(1, 1, kFirstYear).time_since_epoch().count();
  const int64_t last = DayNumber(31, 12, kLastYear).time_since_epoch().count();
  // The result clamps to the packed range: 30.12.2027 plus 5 days gives 31.12.2027.
  const int64_t target = std::clamp<int64_t>(start->time_since_epoch().count() + int64_t{days}, first, last);
  const chr::year_month_day date{chr::sys_days{chr::days{target}}};
  return packed_ = Pack(static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
                        static_cast<int>(date.year()));
}

std::optional<double> CDatum::ToOleDate() const {
  const std::optional<chr::sys_days> dayNumber = DayNumberOf(*this);
  if (!dayNumber) return std::nullopt;
  // OLE dates count from 30.12.1899 as day 0, so 01.01.1900 gives 2.
  return static_cast<double>((*dayNumber - DayNumber(30, 12, 1899)).count());
}
