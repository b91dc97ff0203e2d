#pragma once
// Free functions on packed dates (see CDatum: day in bits 0-4, month in bits 5-8, year
// minus 1900 in bits 9-15; 0 is no date).

#include <cstdint>
#include <string_view>

#include "platform/mfc/String.h"

void UnpackDate(uint16_t date, int& day, int& month, int& year);
// Whether the month is 1-12 and the day exists in it.
bool IsValidDate(uint16_t date);

// "d.m.y" with one or two digits for day and month and two digits for the year (00-27 mean
// 2000-2027, 28-99 1928-1999) or four (1900-2027). Anything else, or a date that does not
// exist, shows the error "Ungültiges Datum" and gives today.
uint16_t ParseDate(std::string_view text);

// "DD.MM.YY"; "<ungültig>" for an invalid date.
CString FormatDate(uint16_t date);
// By the pattern: "%t" day, "%m" month, "%j" year, each with an optional width digit that
// keeps the last digits ("%t2" of the 5th is "05", "%j2" of 2018 "18"); other characters
// are copied. "<ungültig>" for an invalid date.
CString FormatDate(uint16_t date, std::string_view pattern);

// Today's date from the same clock as CDatum::SetToday (01.01.2001 in QA mode). After
// 31.12.2027, which a packed date cannot hold, it answers 0 and reports that once per run.
uint16_t Today();

// Days since 01.01.1900 (day 0, a Monday); -1 for a month outside 1-12.
int32_t DayNumber(uint16_t date);
// 0 Monday, 1 Tuesday ... 6 Sunday; -1 for a month outside 1-12.
int Weekday(uint16_t date);
