#pragma once
// The text rules of every INI value: a value that holds separators is written in double
// quotes with backslash escapes, and read back by the inverse; SkipFields steps over the
// fields of a value.

#include "platform/mfc/String.h"

// The text unchanged, unless it holds a blank, a double or single quote, a tab, CR, LF,
// "=", "," or ";", ends in a backslash or starts or ends with other white space: then
// enclosed in double quotes, with tab, LF and CR as "\t", "\n", "\r" and a double quote
// or backslash preceded by a backslash.
CString QuoteParamText(const char* text);

// Null: the empty text. A text starting with a double quote: the rest with the escapes
// "\"", "\\", "\n", "\r", "\t" resolved, a backslash before any other character dropped with
// it, and unescaped double quotes dropped. Any other text: trimmed at both ends.
CString UnquoteParamText(const char* text);

// The quoting state while a value is read from left to right: a double quote toggles
// double quoting outside single quotes, a single quote toggles single quoting outside
// double quotes.
struct ParamQuoteState {
  bool inDouble = false;
  bool inSingle = false;

  bool Inside() const { return inDouble || inSingle; }
  // True when the character switched the quoting.
  bool Toggle(char c);
};

// The position after the n-th separator ",", ":" or "=" that stands outside double or
// single quotes; the text itself for n = 0; null when the text ends first.
const char* SkipFields(const char* text, int n);
