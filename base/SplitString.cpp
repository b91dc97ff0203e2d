/*
 * Cuts a text into tokens in the constructor, tracking the quote state character by character.
 * Join puts a range of tokens back together and quotes those that would split again. Both decide
 * what separates through IsSeparator on the stored separators.
 */
#include "base/SplitString.h"

#include <algorithm>

namespace {

bool IsWhiteSpace(char c) { return CString::kWhitespace.find(c) != std::string_view::npos; }

}  // namespace

CSplitString::CSplitString(std::string_view text, std::string_view separators, std::string_view quotes,
                           bool trim)
    : separators_(separators), quotes_(quotes), trim_(trim) {
  CString token;
  auto append = [&] {
    if (trim_) token.Trim();
    Add(token);
    token.Empty();
  };
  bool quoted = false;
  char previous = '\0';
  for (const char c : text) {
    // A quote preceded by a backslash counts as an ordinary character, and a zero byte never
    // toggles quoting.
    if (c != '\0' && quotes.find(c) != std::string_view::npos && previous != '\\') {
      quoted = !quoted;
      token += c;
    } else if (quoted || !IsSeparator(c)) {
      token += c;
    } else if (!IsWhiteSpace(c) || !token.IsEmpty()) {
      append();
    }
    previous = c;
  }
  if (trim_) token.Trim();
  if (!token.IsEmpty()) Add(token);
}

bool CSplitString::IsSeparator(char c) const {
  if (IsWhiteSpace(c) && separators_.Find(' ') >= 0) return true;
  // A zero byte never separates, whatever the set holds.
  return c != '\0' && separators_.Find(c) >= 0;
}

CString CSplitString::Join(INT_PTR first, INT_PTR last) const {
  if (first < 0 || first >= GetSize()) return {};
  // With five tokens, Join(1, 9) joins 1 to 4, and Join(3, 1) joins token 3 alone.
  last = std::clamp(last, first, GetUpperBound());
  const bool quote = !quotes_.IsEmpty() && last > first;
  CString joined;
  for (INT_PTR i = first; i <= last; ++i) {
    const CString& token = GetAt(i);
    if (i > first && !separators_.IsEmpty()) joined += separators_[0];
    const bool holdsSeparator =
        std::ranges::any_of(std::string_view(token), [this](char c) { return IsSeparator(c); });
    if (quote && holdsSeparator && token.FindOneOf(quotes_) < 0)
      joined += quotes_[0] + token + quotes_[0];
    else
      joined += token;
  }
  return joined;
}
