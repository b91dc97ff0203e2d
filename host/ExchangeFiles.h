#pragma once
// The document files a program writes beside its booking file ("rechnung", "RECHLV",
// "rechZusammen", each with "." and the computer name) and their archive in the data
// folder. Each line of them is 11 fields written as "text", and ends with CR LF.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Descriptor.h"
#include "host/LockWait.h"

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

// Who may use what the host makes in the archive: its user, and the users of the data
// folder's group as far as the data folder lets that group in. An office is shared with a
// group by giving its data folder to that group; one whose data folder gives the group
// nothing (as setup makes it) is its user's alone. The umask does not narrow these modes:
// the data folder says who shares the office.
struct ArchiveModes {
  gid_t group = 0;         // the data folder's
  unsigned folder = 0700;  // and the data folder's group bits and set-group-ID bit
  unsigned file = 0600;    // and the data folder's group read and write bits

  // Gives what this host made (the open file or folder) the group and the mode; a user
  // outside that group keeps the file's group.
  void Give(int fd, unsigned mode) const;
};

// A folder in the office's archive "<data folder>/dokumente", opened. It and "dokumente"
// are made when missing and never reached through a symbolic link, so nothing the host
// writes or moves there leaves the office.
struct ArchiveFolder {
  Descriptor fd;
  std::string path;  // local, 1252
  ArchiveModes modes;

  // The names it holds (1252; names 1252 cannot spell are left out).
  std::vector<std::string> Names() const;

  // Opens the file `name` in it for reading and writing, made when missing, never through
  // a symbolic link: a file the office's hosts lock. One of this user gets the archive's
  // file mode, so that the office's other users may open it for writing too. Invalid with
  // errno when it cannot be opened.
  Descriptor OpenLockFile(std::string_view name) const;
};

// The folder `name` of the archive ("dokumente" itself for an empty name); nullopt with the
// reason in `error` when it cannot be made or opened, or a link lies in its place or in
// that of "dokumente".
std::optional<ArchiveFolder> OpenArchiveFolder(std::string_view dataFolder, std::string_view name,
                                               std::string& error);

// Writes the files into a new folder aside, the folder and each file with the archive's
// modes, and gives that folder. Nothing is left behind on failure.
std::optional<std::string> StageArchive(std::string_view dataFolder, std::string_view computerName, int32_t order,
                                        std::string_view kennung, const std::vector<ExchangeFile>& files,
                                        std::string& error);

// Moves what lies aside into the archive, for one booking or one look at the leftovers.
//
// Each move claims its name by the rename itself, which never replaces: with
// `renameat2(RENAME_NOREPLACE)`, or where the file system lacks it under the lock of
// "dokumente/.nummern", which every host takes to number without it (a plain rename to
// a name nothing has), and which the kernel releases with a host that dies holding it. So
// no document overwrites another, and no number is claimed by an empty folder. The host
// waits for that lock a bounded time (LockWait.h), pausing through `pause`; once it has
// not had it, every later move of this filing fails at once with that reason.
class ArchiveFiling {
 public:
  explicit ArchiveFiling(std::string_view dataFolder, LockPause pause = PauseOnClock);

  // Moves a folder written aside to its order's next document folder and gives that
  // folder. The next number is one above the highest there (where no one has deleted a
  // document folder), found once per order by a few lookups whatever the folder holds, and
  // counted on from there; a number another host took meanwhile is passed over.
  std::optional<std::string> File(const std::string& staged, int32_t order, std::string& error);

  // Moves what lies aside under the name to "<data folder>/dokumente/.quarantaene" (the
  // name kept, or with ".<n>" added when it is taken) and gives its new path.
  std::optional<std::string> SetAside(const std::string& leftover, std::string& error);

 private:
  std::optional<int> MoveToFreeName(const ArchiveFolder& into, const std::string& from, int first,
                                    const std::function<std::string(int)>& nameOf, std::string& error);

  std::string dataFolder_;
  LockPause pause_;
  std::map<int32_t, int> next_;  // by order: the number its next document takes
  std::string numberingLocked_;  // why the numbering lock was not had; empty while it was
};

// Removes a folder aside (an unbooked document's archive that an ended host left) with
// what it holds, never through a symbolic link. False with the reason in `error` when it
// cannot. Of two hosts removing it at once, each removes what it finds in it and only one
// removes the folder itself: the other then finds nothing there.
bool RemoveArchiveAside(const std::string& folder, std::string& error);

// What tests and benchmarks change or see in filing: a file system without the rename
// that never replaces, a step right before each rename (where a test kills the host,
// and a benchmark counts them), and one right before a folder aside is removed.
struct FilingForTests {
  bool withoutNoReplaceRename = false;
  std::function<void()> beforeRename;
  std::function<void()> beforeRemoval;
};
FilingForTests& FilingTestHooks();

}  // namespace qv
