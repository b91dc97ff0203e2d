/*
 * Reads and writes hundredths. The scanner reads fixed-point text with two decimals into 64 bits,
 * so a value beyond 32 bits is caught before narrowing. SetFromText stores the result, and
 * ToString prints the value / 100.
 */
#include "base/Fixpunkt.h"

#include <limits>

#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"

std::optional<int32_t> ScanHundredths(std::string_view text) {
  int64_t hundredths = 0;
  const qv::ScanResult scan =
      qv::ScanFixed(text, hundredths, 2, {.skipBlanks = true, .exponent = true, .decimalComma = true});
  if (!scan.ok || scan.overflow || hundredths < std::numeric_limits<int32_t>::min() ||
      hundredths > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(hundredths);
}

int32_t CFixpunkt::SetFromText(std::string_view text) {
  if (text.empty()) return value_ = 0;
  const std::optional<int32_t> hundredths = ScanHundredths(text);
  // On failure value_ stays as it was, since it is only assigned after a successful scan.
  if (!hundredths) throw StringConvError();
  return value_ = *hundredths;
}

CString CFixpunkt::ToString(int32_t hundredths) { return qv::Format("%.2f", hundredths / 100.0); }
