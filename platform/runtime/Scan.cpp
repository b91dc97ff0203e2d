#include "platform/runtime/Scan.h"

#include <charconv>
#include <limits>
#include <string>

namespace qv {
namespace {

constexpr int64_t kExponentLimit = 100000;  // beyond any double and any int64 scale

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t SkipDigits(std::string_view text, size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Skips the blanks the options allow and a sign; pos ends at the first digit.
size_t ReadSign(std::string_view text, ScanOptions options, bool& negative) {
  size_t pos = 0;
  if (options.skipBlanks)
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  return pos;
}

// The largest magnitude a signed 64-bit result takes.
uint64_t MagnitudeLimit(bool negative) {
  return negative ? uint64_t{1} << 63 : uint64_t{std::numeric_limits<int64_t>::max()};
}

// magnitude = magnitude * base + digit, unless that exceeds limit.
bool AppendDigit(uint64_t& magnitude, int digit, int base, uint64_t limit) {
  if (magnitude > (limit - digit) / base) return false;
  magnitude = magnitude * base + digit;
  return true;
}

int64_t ToSigned(uint64_t magnitude, bool negative) {
  return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

// The parts of a decimal number.
struct Decimal {
  bool negative = false;
  std::string digits;         // integer and fraction digits
  size_t integerDigits = 0;   // how many of them stand before the point
  int64_t exponent = 0;       // clamped to kExponentLimit
  size_t end = 0;
};

bool ReadDecimal(std::string_view text, ScanOptions options, Decimal& number) {
  size_t pos = ReadSign(text, options, number.negative);
  size_t integerEnd = SkipDigits(text, pos);
  number.digits.assign(text.substr(pos, integerEnd - pos));
  number.integerDigits = number.digits.size();
  pos = integerEnd;

  const bool comma = options.decimalComma && text.find('.') == std::string_view::npos;
  if (pos < text.size() && (text[pos] == '.' || (comma && text[pos] == ','))) {
    const size_t fractionEnd = SkipDigits(text, pos + 1);
    if (number.digits.empty() && fractionEnd == pos + 1) return false;  // a lone point
    number.digits.append(text.substr(pos + 1, fractionEnd - pos - 1));
    pos = fractionEnd;
  }
  if (number.digits.empty()) return false;

  if (options.exponent && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    size_t digitsStart = pos + 1;
    const bool negativeExponent = digitsStart < text.size() && text[digitsStart] == '-';
    if (digitsStart < text.size() && (text[digitsStart] == '-' || text[digitsStart] == '+')) ++digitsStart;
    const size_t digitsEnd = SkipDigits(text, digitsStart);
    if (digitsEnd > digitsStart) {  // "1e" and "1e+" end before the "e"
      for (size_t i = digitsStart; i < digitsEnd && number.exponent < kExponentLimit; ++i)
        number.exponent = number.exponent * 10 + (text[i] - '0');
      if (negativeExponent) number.exponent = -number.exponent;
      pos = digitsEnd;
    }
  }
  number.end = pos;
  return true;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The usual number of fee tables and scripts ("1234.56"): at most 15 digits and no
// exponent. Its digits and the power of ten are exact in doubles, so one division is
// correctly rounded, as the general way is; false for anything else.
bool ScanShortNumber(std::string_view text, double& value, ScanOptions options, ScanResult& result) {
  if (options.decimalComma) return false;
  bool negative = false;
  size_t pos = ReadSign(text, options, negative);
  uint64_t mantissa = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsDigit(c)) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      fractionDigits += point ? 1 : 0;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > 15) return false;
  if (options.exponent && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) return false;
  const double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
  value = negative ? -magnitude : magnitude;
  result = {true, pos, false};
  return true;
}

}  // namespace

ScanResult ScanInteger(std::string_view text, int64_t& value, ScanOptions options) {
  bool negative = false;
  size_t pos = ReadSign(text, options, negative);
  const int base = options.hex ? 16 : 10;
  const std::string_view prefix = text.substr(pos, 2);
  const bool digitAfterPrefix = pos + 2 < text.size() && HexValue(text[pos + 2]) >= 0;  // "0xg" reads 0
  if (options.hex && (prefix == "0x" || prefix == "0X") && digitAfterPrefix) pos += 2;

  const size_t start = pos;
  const uint64_t limit = MagnitudeLimit(negative);
  uint64_t magnitude = 0;
  bool overflow = false;
  for (int digit; pos < text.size() && (digit = HexValue(text[pos])) >= 0 && digit < base; ++pos)
    overflow = overflow || !AppendDigit(magnitude, digit, base, limit);
  if (pos == start) return {};

  value = overflow ? ToSigned(limit, negative) : ToSigned(magnitude, negative);
  return {true, pos, overflow};
}

ScanResult ScanNumber(std::string_view text, double& value, ScanOptions options) {
  if (ScanResult result; ScanShortNumber(text, value, options, result)) return result;
  Decimal number;
  if (!ReadDecimal(text, options, number)) return {};

  // Mantissa without a point, so the exponent absorbs the fraction: "-12.5e1" is "-125e0".
  const int64_t exponent = number.exponent - static_cast<int64_t>(number.digits.size() - number.integerDigits);
  std::string plain = (number.negative ? "-" : "") + number.digits + "e" + std::to_string(exponent);
  const auto parsed = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (parsed.ec != std::errc::result_out_of_range) return {true, number.end, false};

  // Out of range: too large when the first significant digit stands before the point.
  const size_t first = number.digits.find_first_not_of('0');
  const bool tooLarge = static_cast<int64_t>(number.integerDigits) - static_cast<int64_t>(first) +
                            number.exponent > 0;
  const double magnitude = tooLarge ? std::numeric_limits<double>::max() : 0.0;
  value = number.negative ? -magnitude : magnitude;
  return {true, number.end, tooLarge};
}

ScanResult ScanFixed(std::string_view text, int64_t& scaled, int decimals, ScanOptions options) {
  Decimal number;
  if (!ReadDecimal(text, options, number)) return {};

  // The digits before this position make the scaled value; the one at it rounds.
  const int64_t point = static_cast<int64_t>(number.integerDigits) + number.exponent + decimals;
  const auto digitCount = static_cast<int64_t>(number.digits.size());
  const uint64_t limit = MagnitudeLimit(number.negative);
  uint64_t magnitude = 0;
  bool overflow = false;
  for (int64_t i = 0; i < point && !overflow; ++i) {
    if (i >= digitCount && magnitude == 0) break;  // zeros times any power of ten
    const int digit = i < digitCount ? number.digits[i] - '0' : 0;
    overflow = !AppendDigit(magnitude, digit, 10, limit);
  }
  if (!overflow && point >= 0 && point < digitCount && number.digits[point] >= '5') {
    overflow = magnitude == limit;
    if (!overflow) ++magnitude;
  }

  scaled = overflow ? ToSigned(limit, number.negative) : ToSigned(magnitude, number.negative);
  return {true, number.end, overflow};
}

}  // namespace qv
