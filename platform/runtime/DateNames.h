#pragma once
// The program's German month and weekday names in code page 1252, shared by the dates of
// the base library and the date control of the kit.

#include <string_view>

namespace qv {

inline constexpr std::string_view kMonthNames[] = {
    "Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni",
    "Juli", "August", "September", "Oktober", "November", "Dezember"};
// From Sunday, as chrono counts them.
inline constexpr std::string_view kWeekdayNames[] = {
    "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

}  // namespace qv
