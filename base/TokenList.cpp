/*
 * Splits a value in two passes: Compact drops or shrinks white space outside quotes, then the
 * constructor walks the result, tracking quotes with ParamQuoteState, and cuts tokens at the
 * separators.
 */
#include "base/TokenList.h"

#include <string>
#include <string_view>

#include "base/ParamQuote.h"

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// White space outside quotes dropped, or cut to one character per run (none at the start).
std::string Compact(std::string_view text, bool keepRuns) {
  std::string out;
  ParamQuoteState quotes;
  // Starting as if after white space drops leading white space even when runs are kept.
  bool afterWhite = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool white = !quotes.Inside() && IsWhite(c);
    // A backslash is copied together with the character after it, so an escaped quote or blank
    // reaches the second pass unchanged.
    if (c == '\\') {
      out += c;
      if (i + 1 < text.size()) out += text[++i];
    } else if (quotes.Toggle(c) || !white) {
      out += c;
    } else if (keepRuns && !afterWhite) {
      out += c;
    }
    afterWhite = white;
  }
  return out;
}

char Escaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;
  }
}

}  // namespace

CTokenList::CTokenList(const char* separators, const char* text) {
  if (!text) return;
  const std::string_view splitAt = separators && *separators ? separators : ",:=";
  // When white space itself separates, one character per run must stay so that "a b" still splits;
  // otherwise all of it is dropped.
  const std::string compact =
      Compact(text, splitAt.find_first_of(" \t\n") != std::string_view::npos);
  if (compact.empty()) return;

  CString token;
  ParamQuoteState quotes;
  for (size_t i = 0; i < compact.size(); ++i) {
    const char c = compact[i];
    if (quotes.Toggle(c)) continue;
    if (c == '\\') {
      const bool hasNext = i + 1 < compact.size();
      if (quotes.Inside()) {
        if (hasNext) token += Escaped(compact[++i]);
      } else {
        token += c;
        if (hasNext) token += compact[++i];
      }
    } else if (!quotes.Inside() && splitAt.find(c) != std::string_view::npos) {
      tokens_.push_back(std::move(token));
      token = CString();
    } else {
      token += c;
    }
  }
  // The last token is always added, so a text ending in a separator ends with an empty token.
  tokens_.push_back(std::move(token));
}

const char* CTokenList::GetAt(int n, const char* defaultText) const {
  return n >= 0 && n < GetCount() ? tokens_[n].GetString() : defaultText;
}
