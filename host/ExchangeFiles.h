#pragma once
// The document files a program writes beside its booking file ("rechnung", "RECHLV",
// "rechZusammen", each with "." and the computer name) and their archive in the data
// folder. Each line of them is 11 fields written as "text", and ends with CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct ExchangeFile {
  std::string name;  // "rechnung", "RECHLV" or "rechZusammen"
  std::string bytes;
};

// Whether every line of the text is 11 fields written as "text", and ends with CR LF.
bool IsExchangeText(std::string_view bytes);

// The exchange files that exist in the program's folder (local path, 1252), read whole
// and checked. Nullopt with the reason in `error` when one cannot be read or is not
// exchange text.
std::optional<std::vector<ExchangeFile>> ReadExchangeFiles(std::string_view folder, std::string_view computerName,
                                                           std::string& error);

// Copies the files into a new folder "<data folder>/dokumente/<order>/<n>", n counting
// the order's documents from 1, and gives that folder. Nothing is left behind on failure.
std::optional<std::string> ArchiveExchangeFiles(std::string_view dataFolder, int32_t order,
                                                const std::vector<ExchangeFile>& files, std::string& error);

}  // namespace qv
