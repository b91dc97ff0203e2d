#pragma once
// CDatum: the program's date, packed into 16 bits: day in bits 0-4, month in bits 5-8,
// year minus 1900 in bits 9-15, so 1900 to 2027; 0 is no date. The packed form is what
// records, position blocks and parameter records store.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/mfc/String.h"

namespace qv {

struct LocalDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Today's local date from the system clock, or from the clock a test installed.
LocalDate ClockToday();
// Installs a clock in place of the system's; an empty function restores the system clock.
void SetClockForTests(std::function<LocalDate()> clock);

}  // namespace qv

// Whether the environment variable "ZANQA" was defined when first asked, read once per
// process. Then today is 01.01.2001 for the whole run, so documents compare between runs.
bool IsQaMode();

class CDatum {
 public:
  static constexpr uint16_t kInvalidMarker = 0xFFFF;  // written as "ungültig"
  static constexpr int kFirstYear = 1900;
  static constexpr int kLastYear = 2027;

  CDatum() = default;
  explicit CDatum(uint16_t packed) : packed_(packed) {}

  uint16_t Packed() const { return packed_; }
  int Day() const { return packed_ & 0x1F; }
  int Month() const { return (packed_ >> 5) & 0x0F; }
  int Year() const { return kFirstYear + (packed_ >> 9); }
  bool IsValid() const { return packed_ != 0; }
  bool operator==(const CDatum&) const = default;

  // Builds the date and answers it. A month outside 1-12 gives 0; years 0-27 mean
  // 2000-2027 and 28-99 mean 1928-1999; earlier years give 01.01.1900, later ones
  // 31.12.2027; the day is held between 1 and the length of the month.
  uint16_t Make(uint16_t day, uint16_t month, uint16_t year);
  // Stores a packed value (the marker counts as 0) normalised through Make.
  uint16_t Set(uint16_t packed);
  // Whether the date exists and lies in 1900-2027 (a four-digit year). Input from users
  // and the clock is checked with it, since Make would silently change such a date.
  static bool IsStorable(int day, int month, int year);

  // Reads "d.m.y", "d-m-y" or "m/d/y" (two-digit years as in Make; without a year the
  // current one). A text of fewer than two parts leaves the date unchanged; a date that
  // does not exist or lies outside 1900-2027 gives 0. Answers the stored value.
  uint16_t Parse(std::string_view text);
  // Today's local date (01.01.2001 in QA mode); 0 when the clock's date cannot be stored.
  uint16_t SetToday();

  // strftime-like: "%d", "%m", "%y", "%Y", "%B" (month name), "%A" (weekday name), "%%".
  // No date gives "". Dates before 1970 ignore the pattern and read "dd.mm.yy", or
  // "dd.mm.yyyy" before 1928, whose two-digit years would read back as 2000-2027.
  CString Format(std::string_view pattern = "%d.%m.%y") const;
  // The program's own letters: "%t" day, "%m" month, "%j" year, each with an optional
  // width 1-5 keeping the last digits of the five-digit number ("%j2" two-digit year);
  // "%M" month name and "%W" weekday name, a width keeping the first characters. No date
  // gives "", the marker "ungültig". At most 255 characters.
  CString FormatPattern(std::string_view pattern) const;

  // Days from other to this date; 0 when either is no date.
  int32_t DiffDays(CDatum other) const;
  // Adds days (negative too), clamped to 1900-2027 like Make; no date stays unchanged.
  uint16_t AddDays(int32_t days);
  // Days since 30.12.1899 (the OLE date at midnight); none for no date.
  std::optional<double> ToOleDate() const;

 private:
  uint16_t packed_ = 0;
};
