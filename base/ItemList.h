#pragma once
// Texts that hold lists of items: "a;b;c", "1.2.10".

#include <optional>
#include <string_view>

#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

// The item after n separators (0 = the first), up to the next separator; none when the
// text has fewer. With a blank as separator the items are the words between runs of white
// space.
std::optional<CString> GetNthItem(std::string_view text, char separator, int n);

// Empties the array and fills it with the items between separator characters outside
// double quotes (a quote after a backslash does not count; quotes stay in the items).
// White space before an item is skipped and after it cut; empty items count, except a
// last one.
void SplitToArray(const CString& text, CStringArray& items, std::string_view separators);

// Compares the items of both texts in turn: by their leading numbers when both begin with a
// digit, else as texts. The first difference decides, then the number of items.
int CompareItemsNumeric(const CString& a, const CString& b, std::string_view separators);
