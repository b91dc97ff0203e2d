#pragma once
// The faces the program's forms name, mapped to the free faces every machine has.
// The configuration is held here, so no installed file is needed.

namespace qv::display {

// Loads the aliases into fontconfig's current configuration; call before Qt reads
// its fonts. A second call changes nothing.
void LoadFontAliases();

}  // namespace qv::display
