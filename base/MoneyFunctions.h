#pragma once
// Money texts for reports and staged values from configuration texts.

#include <cstdint>
#include <string_view>

#include "platform/mfc/String.h"

// The amount (hundredths in the given currency, CBetrag's codes) in the program's current
// currency: "1234.56 €" right-aligned in width characters, the decimal character in place
// of ".", and thousands separators between the integer digits when separator is not 0
// (taking leading blanks first, so the width stays).
CString FormatMoney(int64_t amount, int32_t currency, int width, char decimal, char separator);

// Steps separated by white space, each "limit:value" with ascending limits; a limit written
// ">limit" applies only above it. The value of the last step whose limit the amount reaches
// (all in hundredths) is either a number or "*factor", meaning factor × amount; none gives 0.
// Answers 0, or -1 after an error message (a step without ":", a limit or value that is no
// fixed-point number).
int StagedAmount(std::string_view steps, int32_t amount, int32_t& value);
