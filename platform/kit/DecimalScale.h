#pragma once
// Decimal scaling of doubles as the user sees them: the double's shortest round-trip
// decimal text is scaled, not the binary product, so 0.285 × 100 is 28.5 and rounds to 29.

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

enum class DecimalRounding { HalfAwayFromZero, TowardZero };

// The magnitude's digits with exactly `decimals` fraction digits: "12" and "35" for 12.345
// with 2 decimals rounded. A value that rounds to zero is not negative.
struct DecimalDigits {
  bool negative = false;
  std::string whole;     // at least "0", no leading zeros
  std::string fraction;  // exactly `decimals` digits
};
DecimalDigits ToDecimalDigits(double value, int decimals, DecimalRounding rounding);

// value × 10^decimals as a whole number; none for a value that is not finite or does not
// fit into 64 bits.
std::optional<int64_t> ScaleDecimal(double value, int decimals, DecimalRounding rounding);

}  // namespace qv
