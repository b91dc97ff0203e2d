#pragma once
// The fixed text forms in which every back end hands values to the program:
// numbers in fixed point with "." and at most 15 significant digits, dates as
// "DD.MM.YYYY" (plus " HH:MM:SS" when not midnight), binary as "0x" and hex digits.
// Also the ISO form in which dates are written to a database.

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/DbSession.h"

namespace qv {

// Fixed point, at most 15 significant digits, no exponent or grouping, trailing
// zeros and a trailing point removed: 1234.50 gives "1234.5", 12.0 gives "12".
std::string NumberText(double value);

// "DD.MM.YYYY" or "DD.MM.YYYY HH:MM:SS" from an ISO date "YYYY-MM-DD", optionally
// followed by " HH:MM:SS" or "THH:MM:SS" and a fraction of a second (dropped).
// Nullopt for any other text.
std::optional<std::string> DateTextFromIso(std::string_view iso);

// "YYYY-MM-DD", plus " HH:MM:SS" when the time is not midnight.
std::string IsoText(const DbDate& date);

// "0x" and two lower-case hex digits per byte.
std::string BinaryText(std::string_view bytes);

}  // namespace qv
