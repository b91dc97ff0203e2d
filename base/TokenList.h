#pragma once
// A value split into tokens at separator characters, keeping quoted parts whole:
// CTokenList(",", "a , \"b,c\" , d") gives "a", "b,c" and "d".
//
// Outside quotes, white space is dropped, or, when the separators include a blank, tab or
// line feed, dropped at the start and cut to one character per run. Quotes are removed;
// inside them "\n", "\r", "\t" and "\x" (any other x) are escapes. Outside quotes a
// backslash stays with the character after it. Two separators in a row give an empty token.

#include <vector>

#include "platform/mfc/String.h"

class CTokenList {
 public:
  // No separators (null or empty) split at ",", ":" and "="; a null text has no tokens.
  CTokenList(const char* separators, const char* text);

  // Token n, or the default when there is none.
  const char* GetAt(int n, const char* defaultText = nullptr) const;
  int GetCount() const { return static_cast<int>(tokens_.size()); }

 private:
  std::vector<CString> tokens_;
};
