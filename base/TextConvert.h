#pragma once
// Text spans, tabs and wide text turned into the program's 1252 text.

#include "platform/mfc/String.h"

// Replaces each tab by blanks up to the next column that is a multiple of 8 (columns
// counted from the start of the text); answers whether there was a tab.
bool ExpandTabs(CString& text);

// The first length bytes of the text (all of it for a negative length), never reading past
// its terminating zero; "" for a null text.
CString TextSpanToString(const char* text, int length);

// The same for wide text, converted to 1252 character by character; a character 1252
// lacks becomes "\u" and four lower-case hex digits.
CString WideToAnsiEscaped(const char16_t* text, int length);
