/*
 * Reads a "lower,upper" range text into two ints, skipping blanks before each number.
 */
#include "controls/RangeText.h"

#include <cstdint>
#include <string_view>

#include "platform/runtime/Scan.h"

std::optional<std::pair<int, int>> ReadRangeText(const CString& text) {
  std::string_view rest(text.GetString(), static_cast<size_t>(text.GetLength()));
  int64_t lower = 0;
  int64_t upper = 0;
  const qv::ScanResult first = qv::ScanInteger(rest, lower, qv::ScanOptions{.skipBlanks = true});
  if (!first.ok) return std::nullopt;
  rest.remove_prefix(first.end);
  // The comma must stand right where the first scan ended; for example "0,100" gives (0, 100), and
  // "5" gives none.
  if (rest.empty() || rest.front() != ',') return std::nullopt;
  rest.remove_prefix(1);
  if (!qv::ScanInteger(rest, upper, qv::ScanOptions{.skipBlanks = true}).ok) return std::nullopt;
  return std::pair{static_cast<int>(lower), static_cast<int>(upper)};
}
