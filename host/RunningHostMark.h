#pragma once
// Which hosts run: a host marks itself running with a lock it holds on a file of its own,
// "<data folder>/dokumente/.neu/<computer>.<pid>.host", for as long as its process lives.
// The kernel releases the lock when the process ends, however it ends (a killed host that
// its parent has not reaped yet too); whether its process id exists tells nothing of that.
// What an ended host left aside is another host's to finish.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/LockWait.h"

namespace qv {

class RunningHostMark {
 public:
  // The mark of this process; null with the reason in `error` when it cannot be made or
  // another process holds its lock beyond the bound (LockWait.h; `pause` between the tries).
  static std::unique_ptr<RunningHostMark> Take(std::string_view dataFolder, std::string_view computerName,
                                               std::string& error, const LockPause& pause = PauseOnClock);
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

// What lies under the name of a host's mark when it is certainly none, or when whether its
// host runs cannot be told.
struct MarkFinding {
  std::string path;  // local, 1252
  std::string what;  // "it is a symbolic link", "it cannot be opened for writing: ...", ...
};

struct Leftovers {
  std::vector<StagedArchive> archives;
  // A link, a folder, anything but a regular file: no host runs under it.
  std::vector<MarkFinding> notMarks;
  // A regular file the host may not open for writing, or whose file system refuses its
  // lock: its host is taken for running, and what it left aside stays.
  std::vector<MarkFinding> untoldMarks;
};

// What hosts of this computer left aside that are known to have ended: their mark is not
// held (and is removed on the way), or there is none. What running hosts, hosts whose state
// cannot be told and hosts of other computers (whose marks this one cannot judge) have
// aside is not among them. This host's own mark it never judges: run at its start, what lies
// aside under its own process id an earlier process of that id left.
Leftovers LeftByEndedHosts(std::string_view dataFolder, std::string_view computerName);

}  // namespace qv
