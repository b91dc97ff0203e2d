#pragma once
// The document files a program writes beside its booking file ("rechnung", "RECHLV",
// "rechZusammen", each with "." and the computer name) and their archive in the data
// folder. Each line of them is 11 fields written as "text", and ends with CR LF.

#include <functional>
#include <memory>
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

// Moves a folder written aside to the order's next document folder and gives that folder.
// The number is claimed by the rename itself, which never replaces a folder: with
// `renameat2(RENAME_NOREPLACE)`, or where the file system lacks it under the lock of
// "dokumente/.nummern", which every host takes to number without it (a plain rename to
// a name nothing has), and which the kernel releases with a host that dies holding it. So
// no document overwrites another, and no number is claimed by an empty folder.
std::optional<std::string> FileArchive(std::string_view dataFolder, const std::string& staged, int32_t order,
                                       std::string& error);

// Moves what lies aside under the name to "<data folder>/dokumente/.quarantaene" (the name
// kept, or with ".<n>" added when it is taken) and gives its new path.
std::optional<std::string> SetAside(std::string_view dataFolder, const std::string& leftover, std::string& error);

// A host marks itself running with a lock it holds on a file of its own,
// "<data folder>/dokumente/.neu/<computer>.<pid>.host", for as long as its process lives:
// the kernel releases the lock when the process ends, however it ends (a killed host that
// its parent has not reaped yet too). Whether its process id exists tells nothing of that.
class RunningHostMark {
 public:
  // The mark of this process; null with the reason in `error` when it cannot be made.
  static std::unique_ptr<RunningHostMark> Take(std::string_view dataFolder, std::string_view computerName,
                                               std::string& error);
  // Removes the file; the lock goes with it.
  ~RunningHostMark();
  RunningHostMark(const RunningHostMark&) = delete;
  RunningHostMark& operator=(const RunningHostMark&) = delete;

 private:
  RunningHostMark(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;  // UTF-8
};

// What an ended host of this computer left aside under the host's naming.
struct StagedArchive {
  std::string folder;  // local path, 1252
  std::string name;    // its name aside
  int32_t order = 0;
  std::string kennung;
  // Why it is not a folder of the host's (a file, a link); empty when it is one.
  std::string notAFolder;
};

// What hosts of this computer left aside that no longer run (their mark is not held);
// marks of ended hosts are removed on the way. What running hosts and hosts of other
// computers (whose marks this one cannot judge) have aside is not among them.
std::vector<StagedArchive> ArchivesLeftByEndedHosts(std::string_view dataFolder, std::string_view computerName);

// What tests change in filing: a file system without the rename that never replaces, and
// a step right before each rename (where a test kills the host).
struct FilingForTests {
  bool withoutNoReplaceRename = false;
  std::function<void()> beforeRename;
};
FilingForTests& FilingTestHooks();

}  // namespace qv
