#pragma once
// The order of texts shown to a user: German rules on code page 1252.

#include <string_view>

namespace qv {

// <0, 0 or >0 like strcmp. Letters compare without case and accents: umlauts sort with
// their base letters (Ä with A, Ö with O, Ü with U) and ß as ss. Texts equal by that
// are ordered by case, lower case first, and then by their bytes, so that only equal
// texts compare equal ("Strasse" before "Straße").
int CompareGerman1252(std::string_view a, std::string_view b);

}  // namespace qv
