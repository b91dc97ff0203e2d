#pragma once
// Comparison of names as users type them: a "*" in either text matches the rest, and
// Ä, Ö, Ü, ä, ö, ü and ß compare equal to their two-letter forms AE, OE, UE, ae, oe, ue
// and SS ("Müller" equals "Mueller").

#include <string_view>

// At most n characters of a and b without regard to case (the 1252 table; ß stays ß);
// below 0, 0 or above 0. The end of a text counts as a zero character.
int StrNICmpWild(std::string_view a, std::string_view b, int n);
// The same with case.
int StrNCmpWild(std::string_view a, std::string_view b, int n);
