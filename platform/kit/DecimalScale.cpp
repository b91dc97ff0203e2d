/*
 * Turns a double into digit strings by formatting its magnitude as fixed text and cutting or
 * rounding the fraction as text; ScaleDecimal joins those digits and parses them as one whole
 * number.
 */
#include "platform/kit/DecimalScale.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// Adds one to the last digit of a digit string, carrying; "99" becomes "100".
void Increment(std::string& digits) {
  // Each 9 from the right becomes 0 and carries; a carry past the first digit prepends a 1.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

DecimalDigits ToDecimalDigits(double value, int decimals, DecimalRounding rounding) {
  DecimalDigits result;
  if (!std::isfinite(value)) value = 0;
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string text = error == std::errc{} ? std::string(buffer, end) : std::string("0");
  const size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  // Only the first dropped digit decides: for 0.285 with 2 decimals the fraction is "285" and its
  // third digit is 5, so the result is "0" and "29".
  const bool roundUp = rounding == DecimalRounding::HalfAwayFromZero && fraction.size() > static_cast<size_t>(decimals) &&
                       fraction[static_cast<size_t>(decimals)] >= '5';
  fraction.resize(static_cast<size_t>(decimals), '0');
  if (roundUp) {
    std::string digits = whole + fraction;
    Increment(digits);
    // The fraction keeps its length, so a carry's extra digit lands in the whole part: 9.995 gives
    // "999" plus one, "1000", so the whole part is "10" and the fraction "00".
    whole = digits.substr(0, digits.size() - fraction.size());
    fraction = digits.substr(digits.size() - fraction.size());
  }
  const size_t firstDigit = whole.find_first_not_of('0');
  whole = firstDigit == std::string::npos ? std::string("0") : whole.substr(firstDigit);
  // A result of all zeros drops the sign: -0.004 with 2 decimals is "0" and "00", not negative.
  const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  result.negative = std::signbit(value) && !zero;
  result.whole = std::move(whole);
  result.fraction = std::move(fraction);
  return result;
}

std::optional<int64_t> ScaleDecimal(double value, int decimals, DecimalRounding rounding) {
  if (!std::isfinite(value)) return std::nullopt;
  const DecimalDigits digits = ToDecimalDigits(value, decimals, rounding);
  const std::string text = digits.whole + digits.fraction;
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc{}) return std::nullopt;
  // A negative value may reach one more than INT64_MAX, the magnitude of INT64_MIN, which the
  // unsigned subtraction below then yields.
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (digits.negative ? 1 : 0);
  if (magnitude > limit) return std::nullopt;
  return digits.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace qv
