#pragma once
// The console edition's installation file (".INS": code page 850, "KEY value" lines,
// "$NAME" starting a client's section, "MG" time-billing lines of blank-separated fields)
// converted into the profile file the program reads.

#include <string>
#include <string_view>

// Writes the profile file (1252, CR LF) and acknowledges it; a file that cannot be read
// or written ends the program.
void ConvertInsFile(const std::string& insPath, const std::string& iniPath);

// "MG1 I Leiter 1,2 60.50 0" gives "MG1/I=Leiter;1,2;60.50;0": the fields joined with "/",
// "=", then ";" up to the sixth and "," after it; a field in double quotes keeps its blanks.
std::string ConvertMgLine(std::string_view line);
