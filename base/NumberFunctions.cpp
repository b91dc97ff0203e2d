/*
 * Number helpers for amounts in hundredths. They cover strict parsing of a fixed-point text with
 * error messages through the current message pipe, lenient parsing of several amounts from one
 * text, and percent multiplication with clamping. They also round doubles to cents and compute a
 * 64-bit greatest common divisor.
 */
#include "base/NumberFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "base/Betrag.h"
#include "base/Fixpunkt.h"
#include "base/MsgPipe.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

using namespace qv::literals;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhiteSpace(char c) { return CString::kWhitespace.find(c) != std::string_view::npos; }

enum class FixedTextFault { None, Character, SecondPoint, ThirdDecimal };

// The first fault of a fixed-point text.
FixedTextFault FaultOf(std::string_view text) {
  // Only characters are checked here: "-1" is a Character fault, "1..2" a SecondPoint fault, while
  // "" and "." pass.
  bool point = false;
  int decimals = 0;
  for (const char c : text) {
    if (c == '.') {
      if (point) return FixedTextFault::SecondPoint;
      point = true;
    } else if (!IsDigit(c)) {
      return FixedTextFault::Character;
    } else if (point && ++decimals > 2) {
      return FixedTextFault::ThirdDecimal;
    }
  }
  return FixedTextFault::None;
}

}  // namespace

int ParseFixed2(std::string_view text, int32_t& hundredths) {
  CMsgPipeHandler& pipe = CTMsgPipeHandler::GetCurrent();
  // On every error path, hundredths is left unchanged.
  switch (FaultOf(text)) {
    case FixedTextFault::Character:
      pipe.Error("Ungültiges Zeichen in Festkommazahl\n(%s)"_cp, text);
      return 0;
    case FixedTextFault::SecondPoint:
      pipe.Error("Dezimalpunkt darf nur einmal in\nFestkommazahl aufauchen (%s)", text);
      return 0;
    case FixedTextFault::ThirdDecimal:
      pipe.Error("Nur zwei Nachkommastellen erlaubt\n(%s)", text);
      return 0;
    case FixedTextFault::None:
      break;
  }
  if (text.find_first_of("0123456789") == std::string_view::npos) {
    hundredths = 0;  // "" or "."
    return 1;
  }
  // Any failure of ScanHundredths is reported through ReportAmountTooLarge and answers 0.
  const std::optional<int32_t> value = ScanHundredths(text);
  if (!value) {
    ReportAmountTooLarge(text);
    return 0;
  }
  hundredths = *value;
  return 1;
}

int ParseAmounts(std::string_view text, std::span<int32_t> hundredths) {
  int read = 0;
  bool failed = false;
  size_t pos = 0;
  for (int32_t& slot : hundredths) {
    // Each slot is zeroed first, so after the first failed number the remaining slots stay 0, and
    // read counts only the numbers before it.
    slot = 0;
    if (failed) continue;
    while (pos < text.size() && IsWhiteSpace(text[pos])) ++pos;
    int64_t value = 0;
    // After a good scan, the position skips the rest of the non-blank word, however far the scan
    // itself read.
    const qv::ScanResult scan = qv::ScanFixed(text.substr(pos), value, 2, {.exponent = true});
    // A value outside int32_t ends the reading just like a scan error.
    failed = !scan.ok || scan.overflow || value < std::numeric_limits<int32_t>::min() ||
             value > std::numeric_limits<int32_t>::max();
    if (failed) continue;
    slot = static_cast<int32_t>(value);
    ++read;
    while (pos < text.size() && !IsWhiteSpace(text[pos])) ++pos;
  }
  return read;
}

int32_t MulPercent(int32_t a, int32_t b) {
  // The product is formed in 64 bits: 5000 × 1234 / 100 gives 61700.
  const int64_t result = DivideRounded(int64_t{a} * b, 100);
  if (result >= std::numeric_limits<int32_t>::min() && result <= std::numeric_limits<int32_t>::max())
    return static_cast<int32_t>(result);
  CTMsgPipeHandler::GetCurrent().Error("Das Ergebnis von %ld * %ld / 100 ist zu groß"_cp, a, b);
  // An out-of-range result is reported and clamped to the int32_t limit on its side.
  return result < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

int64_t ToCents(double value) {
  if (std::isnan(value)) return 0;
  // Rounds half away from zero, and the tiny extra lifts doubles just below the half: 1.005 gives
  // 101 and -1.005 gives -101.
  const double cents = std::trunc(value * 100 + std::copysign(0.500000001, value));
  // 2^63 as a double; the largest int64 has no exact double.
  constexpr double kLimit = 9223372036854775808.0;
  // Infinities and values beyond the range clamp to the int64_t limits; -2^63 itself still casts
  // exactly.
  if (cents >= kLimit) return std::numeric_limits<int64_t>::max();
  if (cents < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(cents);
}

int64_t Gcd64(int64_t a, int64_t b) {
  // The magnitude is taken in unsigned arithmetic, so INT64_MIN gives 2^63 without signed
  // overflow.
  auto magnitude = [](int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); };
  uint64_t x = magnitude(a), y = magnitude(b);
  while (y != 0) x = std::exchange(y, x % y);
  return static_cast<int64_t>(x);
}
