#pragma once
// The "lower,upper" texts of the spin and slider ranges, read as "%d,%d" reads them.

#include <optional>
#include <utility>

#include "platform/mfc/String.h"

// Both numbers, or none when the text does not give two.
std::optional<std::pair<int, int>> ReadRangeText(const CString& text);
