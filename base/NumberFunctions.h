#pragma once
// Numbers of hundredths read from configuration texts, and the integer arithmetic of
// money: percentages, rounding to cents, greatest common divisors.

#include <cstdint>
#include <span>
#include <string_view>

// Digits with at most one decimal point and two decimals ("12.5" is 1250; "" is 0). Answers
// 1, or 0 after an error message for any other character (a sign or blank too), a second
// point, a third decimal, or a value beyond 32 bits; the result is then unchanged.
int ParseFixed2(std::string_view text, int32_t& hundredths);

// Reads numbers separated by white space into the slots as hundredths, halves away from
// zero. After the first text that is no number (or too large) that slot and all later
// ones get 0. Answers how many were read.
int ParseAmounts(std::string_view text, std::span<int32_t> hundredths);

// a × b / 100 computed in 64 bits, halves away from zero. A result beyond 32 bits is
// reported as an error and held at the nearest 32-bit value.
int32_t MulPercent(int32_t a, int32_t b);

// value × 100 rounded away from zero from 0.499999999 on, which absorbs the binary error of
// decimal fractions (0.285 gives 29); held within 64 bits, NaN gives 0.
int64_t ToCents(double value);

// The greatest common divisor of the magnitudes; Gcd64(a, 0) is |a|.
int64_t Gcd64(int64_t a, int64_t b);
