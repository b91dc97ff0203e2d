#pragma once
// CSplitString: a text cut into tokens at a set of separator characters, with quoted parts
// kept whole; Join puts tokens back together so that they split again the same way.

#include <string_view>

#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CStringArrayEx : public CStringArray {};

class CSplitString : public CStringArrayEx {
 public:
  // A quote character toggles quoting unless a backslash stands before it; quotes stay in
  // their token. With a blank among the separators every white-space character separates,
  // and runs of white space give no empty tokens; two other separators in a row give an
  // empty one. An empty last token is dropped. trim trims each token on both sides.
  CSplitString(std::string_view text, std::string_view separators, std::string_view quotes = {},
               bool trim = false);

  // Tokens first to last (last raised to first, cut to the last token) with the first
  // separator between them. When quotes are set and more than one token is joined, a token
  // holding a separator but no quote character is put in the first quote character.
  // A first token outside the tokens gives "".
  CString Join(INT_PTR first, INT_PTR last) const;

 private:
  bool IsSeparator(char c) const;

  CString separators_;
  CString quotes_;
  bool trim_;
};
