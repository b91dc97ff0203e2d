/*
 * Turns values into the fixed texts that back ends hand out. A double goes through scientific form
 * with 15 significant digits, and its point is then moved by the exponent. An ISO date becomes
 * day-first text that carries a time only when the time is not midnight. A DbDate goes back to
 * ISO, and bytes become lower-case hex.
 */
#include "platform/db/DbValueText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace qv {
namespace {

// Reads exactly `count` digits at text[pos]; -1 when any is not a digit.
int Digits(std::string_view text, size_t pos, size_t count) {
  int value = 0;
  // The caller keeps pos + count within the text; DateTextFromIso checks its length before
  // reading.
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string NumberText(double value) {
  // Scientific form with 15 significant digits, then the point moved by the exponent.
  char buffer[64];
  // Precision 14 after the point gives 15 significant digits: 1234.5 becomes
  // "1.23450000000000e+03".
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string_view scientific(buffer, end - buffer);
  const size_t e = scientific.find('e');
  // Infinity and NaN come back without an "e" and are returned as to_chars wrote them.
  if (error != std::errc() || e == std::string_view::npos) return std::string(scientific);  // inf, nan

  const bool negative = scientific[0] == '-';
  std::string digits;
  for (const char c : scientific.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

  std::string integer, fraction;
  // For 0.05 the exponent is -2, so the fraction becomes "0" plus the digits, and trimming its
  // zeros leaves "0.05".
  if (exponent < 0) {
    integer = "0";
    fraction = std::string(-exponent - 1, '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    integer = digits + std::string(exponent + 1 - digits.size(), '0');
  } else {
    // For 1234.5 the exponent is 3, giving "1234" and a fraction that trims to "5".
    integer = digits.substr(0, exponent + 1);
    fraction = digits.substr(exponent + 1);
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  std::string out;
  // Negative zero prints as "0", without its sign.
  if (negative && (integer != "0" || !fraction.empty())) out += '-';
  out += integer;
  if (!fraction.empty()) out += '.' + fraction;
  return out;
}

std::optional<std::string> DateTextFromIso(std::string_view iso) {
  // Only length 10 or at least 19 passes, so each index read below is in range.
  if (iso.size() != 10 && iso.size() < 19) return std::nullopt;
  if (iso[4] != '-' || iso[7] != '-') return std::nullopt;
  const int year = Digits(iso, 0, 4), month = Digits(iso, 5, 2), day = Digits(iso, 8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  if (iso.size() > 10) {
    if ((iso[10] != ' ' && iso[10] != 'T') || iso[13] != ':' || iso[16] != ':') return std::nullopt;
    hour = Digits(iso, 11, 2), minute = Digits(iso, 14, 2), second = Digits(iso, 17, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    // Past the seconds, only "." followed by at least one digit is accepted, as in ":05.123".
    if (iso.size() > 19 && (iso[19] != '.' || iso.size() == 20 ||
                            iso.find_first_not_of("0123456789", 20) != std::string_view::npos))
      return std::nullopt;
  }
  char buffer[32];
  if (hour == 0 && minute == 0 && second == 0)
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day, month, year);
  else
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d:%02d:%02d", day, month, year, hour, minute, second);
  return std::string(buffer);
}

std::string IsoText(const DbDate& date) {
  char buffer[48];
  if (date.hour == 0 && date.minute == 0 && date.second == 0)
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day,
                  date.hour, date.minute, date.second);
  return buffer;
}

std::string BinaryText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "0x";
  out.reserve(2 + 2 * bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The high nibble comes first: byte 0xA5 gives "a5".
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

}  // namespace qv
