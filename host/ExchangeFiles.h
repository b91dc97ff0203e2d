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

// The archive of a document is written aside first, as
// "<data folder>/dokumente/.neu/<computer>.<host pid>.<order>.<hand-over id>.XXXXXX", and
// filed as the order's next document folder "<data folder>/dokumente/<order>/<n>" (n
// counting from 1) once the booking has committed: an order's archive only ever holds
// documents that are booked.

// Writes the files into a new folder aside and gives that folder. Nothing is left behind
// on failure.
std::optional<std::string> StageArchive(std::string_view dataFolder, std::string_view computerName, int32_t order,
                                        std::string_view kennung, const std::vector<ExchangeFile>& files,
                                        std::string& error);

// Moves a folder written aside to the order's next document folder (claimed by a rename
// that never replaces, so no document overwrites another) and gives that folder.
std::optional<std::string> FileArchive(std::string_view dataFolder, const std::string& staged, int32_t order,
                                       std::string& error);

// A folder written aside by a host of this computer that no longer runs.
struct StagedArchive {
  std::string folder;  // local path, 1252
  int32_t order = 0;
  std::string kennung;
};

// The folders that ended hosts of this computer left aside; those of running hosts, and
// of other computers (whose hosts this one cannot see), are not among them.
std::vector<StagedArchive> ArchivesLeftByEndedHosts(std::string_view dataFolder, std::string_view computerName);

}  // namespace qv
