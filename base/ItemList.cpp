/*
 * Splits texts into items. GetNthItem walks the separators to one item, SplitToArray fills an
 * array while tracking double quotes, and CompareItemsNumeric splits both texts with SplitToArray
 * and compares them item by item.
 */
#include "base/ItemList.h"

#include <algorithm>

#include "base/StringFunctions.h"

namespace {

bool IsWhiteSpace(char c) { return CString::kWhitespace.find(c) != std::string_view::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimRight(std::string_view text) {
  const size_t last = text.find_last_not_of(CString::kWhitespace);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

size_t SkipWhiteSpace(std::string_view text, size_t pos) {
  while (pos < text.size() && IsWhiteSpace(text[pos])) ++pos;
  return pos;
}

}  // namespace

std::optional<CString> GetNthItem(std::string_view text, char separator, int n) {
  if (n < 0) return std::nullopt;
  if (separator == ' ') {
    size_t pos = SkipWhiteSpace(text, 0);
    for (; n > 0 && pos < text.size(); --n) {
      while (pos < text.size() && !IsWhiteSpace(text[pos])) ++pos;
      pos = SkipWhiteSpace(text, pos);
    }
    // The text holds fewer than n + 1 words: "  a  b " gives "b" for n = 1 and none for n = 2.
    if (pos == text.size()) return std::nullopt;
    size_t end = pos;
    while (end < text.size() && !IsWhiteSpace(text[end])) ++end;
    return CString(text.substr(pos, end - pos));
  }
  size_t pos = 0;
  for (; n > 0; --n) {
    const size_t next = text.find(separator, pos);
    if (next == std::string_view::npos) return std::nullopt;
    pos = next + 1;
  }
  // For the last item find answers npos and substr stops at the end; "a;;c" gives "" for n = 1 and
  // "c" for n = 2.
  return CString(text.substr(pos, text.find(separator, pos) - pos));
}

void SplitToArray(const CString& textString, CStringArray& items, std::string_view separators) {
  const std::string_view text = textString;
  items.RemoveAll();
  size_t start = SkipWhiteSpace(text, 0);
  bool quoted = false;
  for (size_t pos = start; pos < text.size(); ++pos) {
    const char c = text[pos];
    // An unclosed quote makes the rest of the text one item.
    if (c == '"' && (pos == 0 || text[pos - 1] != '\\')) {
      quoted = !quoted;
    } else if (!quoted && separators.find(c) != std::string_view::npos) {
      items.Add(CString(TrimRight(text.substr(start, pos - start))));
      start = SkipWhiteSpace(text, pos + 1);
      // The loop's increment then lands on start, the first character of the next item; start is
      // at least 1 here, so this never wraps.
      pos = start - 1;
    }
  }
  const std::string_view rest = TrimRight(text.substr(std::min(start, text.size())));
  // "a, b ,,c," with "," gives "a", "b", "" and "c"; the empty item after the last comma is
  // dropped.
  if (!rest.empty()) items.Add(CString(rest));
}

int CompareItemsNumeric(const CString& a, const CString& b, std::string_view separators) {
  CStringArray itemsA, itemsB;
  SplitToArray(a, itemsA, separators);
  SplitToArray(b, itemsB, separators);
  const INT_PTR shared = std::min(itemsA.GetSize(), itemsB.GetSize());
  for (INT_PTR i = 0; i < shared; ++i) {
    const CString &itemA = itemsA[i], &itemB = itemsB[i];
    if (IsDigit(itemA[0]) && IsDigit(itemB[0])) {
      // Both numbers are at least 0, so their difference fits.
      if (const LONG difference = StringToLong(itemA) - StringToLong(itemB); difference != 0) return difference;
    } else if (const int difference = itemA.Compare(itemB); difference != 0) {
      return difference;
    }
  }
  // "1.2.10" against "1.2.9" answers 1 from 10 - 9, and "1.2" against "1.2.0" answers -1 from the
  // item counts. Results are differences, not only -1, 0 or 1.
  return static_cast<int>(itemsA.GetSize() - itemsB.GetSize());
}
