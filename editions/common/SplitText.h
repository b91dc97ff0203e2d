#pragma once
// The split text of a parcel whose cost is shared among several cost bearers, for example
// "1-3:2, 4(2);5". Items are separated by blanks and commas; an item is a group with an
// optional ":" and share numerator; a group lists parts separated by ";"; a part is a
// bearer "n" or a range "n-m" with an optional "(k)" multiplier.

#include <cstddef>
#include <string_view>

namespace editions {

// A row stores at most this many characters of its split text.
inline constexpr size_t kSplitTextLength = 80;

// Checks the text against the number of cost bearers. Each fault is shown as an error
// naming the item or part as written; false when the text must not be stored. A bracket
// fault alone does not fail the text.
bool CheckSplitText(std::string_view text, int bearerCount);

}  // namespace editions
