#pragma once
// The version log of the edition ("version" + state code + ".xml" in "$P/versionslogs"),
// opened with the program the desktop registers for it.

#include <string_view>

// "Datei <name> nicht gefunden" when it is missing.
void OpenVersionLog(std::string_view stateCode);
