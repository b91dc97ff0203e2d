#pragma once
// Free functions on the program's 1252 text: bounded copies, comparisons without case
// (German rules: ä ö ü and Ä Ö Ü pair up, ß has no capital), yes characters, fixed-width
// record fields, replacing, thousands separators and splitting a path at its folder.
// Functions that fill a buffer take its size and never write past it.

#include <cstddef>
#include <span>
#include <string_view>

#include "base/FeldInhalt.h"
#include "platform/mfc/String.h"
#include "platform/runtime/WinTypes.h"

// "" for a null text.
CString MakeString(const char* text);
// At most n bytes, stopping at the terminating zero.
CString MakeStringN(const char* text, int n);
// The value's text; "" when it is empty.
CString FeldInhaltToString(const CFeldInhalt& value);
// The leading decimal number after white space, with its sign, held within 32 bits; 0 when
// the text starts with none.
LONG StringToLong(std::string_view text);

// Copies up to destination.size() - 1 bytes of the source, fills the rest with zeros and
// ends with a zero.
void StrNCpyZ(std::span<char> destination, std::string_view source);
// The length of the text, at most n.
size_t StrNLen(const char* text, size_t n);
// Copies what fits of the source with its zero; answers the position of that zero.
char* StrCopyToEnd(std::span<char> destination, std::string_view source);

char ToUpperUmlaut(char c);
// Upper-cases up to n bytes in place, up to the terminating zero.
void ToUpperUmlautN(char* text, size_t n);
// 0 when equal without regard to case, else the difference of the first differing
// upper-cased bytes (the end of a text counts as a zero byte).
int StrICmpUmlaut(std::string_view a, std::string_view b);
int StrNICmpUmlaut(std::string_view a, std::string_view b, int n);
int StrNICmpString(const CString& a, std::string_view b, int n);
bool IsPrefixNoCase(std::string_view prefix, std::string_view text);

// True for "1", "j", "J", "y", "Y" and the terminating zero (an empty value means yes).
bool IsYesChar(char c);

// A fixed-width record field (ended by its width or a zero byte) as a terminated text in
// the calling thread's buffer, valid until the thread's next call. A width of 1024 or more
// is a programming error and ends the program.
const char* FieldToString(const char* field, size_t width);

// Replaces every occurrence, going on behind each replacement.
void ReplaceAllInPlace(CString& text, std::string_view pattern, std::string_view replacement);

// Puts the separator between groups of three integer digits; tailLength is the length of
// what follows the integer digits (",89" is 3). A text that starts with "_" or white space
// is a padded field: each separator then consumes one leading fill character and the
// length stays; otherwise the text grows. With ".": "1234567,89" becomes "1.234.567,89",
// "__1234,56" becomes "_1.234,56".
void InsertThousandsSeparators(CString& text, char separator, int tailLength);

// Splits at the last "/", ":" or "\": the name is what follows (the whole path without
// one). The folder keeps that separator and has every "\" turned into "/". Answers -1,
// with an empty folder, when there is no separator and a folder was asked for; else 0.
int SplitDirName(std::string_view path, CString* folder, CString* name);
