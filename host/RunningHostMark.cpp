#include "host/RunningHostMark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "host/Descriptor.h"
#include "host/ExchangeFiles.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"
#include "platform/system/Path.h"

namespace qv {
namespace {

// A process id or an order id in a name aside: at most 9 digits and nothing else.
bool ReadDigits(std::string_view text, int64_t& value) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos &&
         ScanInteger(text, value).ok;
}

// The name of the mark of the host with the process id (1252).
std::string MarkName(std::string_view computerName, int64_t pid) { return Format("%s.%I64d.host", computerName, pid); }

enum class MarkState { kHeld, kEnded, kUntold, kNotAMark };

// What lies under the mark's name in the open folder aside: the mark of a running host (its
// lock is held), of an ended one (removed on the way), something that is certainly no mark
// (a link, a folder, anything but a regular file), or a regular file whose state cannot be
// told (it may not be opened, its file system refuses the lock); `what` says why for these
// two. The mark is opened for writing and locked exclusively without waiting, as its host
// locks it: an NFS client gives an exclusive lock on a file opened for writing only.
MarkState JudgeMark(int aside, const std::string& name, std::string& what) {
  const std::string utf8 = Cp1252ToUtf8(name);
  const auto found = [&](MarkState state, std::string reason) {
    what = std::move(reason);
    return state;
  };
  struct stat seen;
  if (fstatat(aside, utf8.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return MarkState::kEnded;
    return found(MarkState::kUntold, Format("it cannot be looked at: %s", std::strerror(errno)));
  }
  if (S_ISLNK(seen.st_mode)) return found(MarkState::kNotAMark, "it is a symbolic link");
  if (S_ISDIR(seen.st_mode)) return found(MarkState::kNotAMark, "it is a folder");
  if (!S_ISREG(seen.st_mode)) return found(MarkState::kNotAMark, "it is not a regular file");
  const Descriptor file(openat(aside, utf8.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) {
    if (errno == ENOENT) return MarkState::kEnded;
    return found(MarkState::kUntold, Format("it cannot be opened for writing: %s", std::strerror(errno)));
  }
  struct stat locked;
  if (fstat(file.Get(), &locked) != 0)
    return found(MarkState::kUntold, Format("it cannot be looked at: %s", std::strerror(errno)));
  if (!S_ISREG(locked.st_mode)) return found(MarkState::kNotAMark, "it is not a regular file");
  if (!TryLockExclusive(file.Get())) {
    if (errno == EWOULDBLOCK) return MarkState::kHeld;
    return found(MarkState::kUntold, Format("it cannot be locked: %s", std::strerror(errno)));
  }
  // Removed only while its name still names the file locked here: another host that judged
  // it first may have removed it, and a new host of the same process id made its own since.
  // A host taking it meanwhile waits for this lock and then finds it gone (Take).
  if (fstatat(aside, utf8.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 && seen.st_dev == locked.st_dev &&
      seen.st_ino == locked.st_ino)
    unlinkat(aside, utf8.c_str(), 0);
  return MarkState::kEnded;
}

// Why what lies under the name in the open folder is no folder; empty for a folder, nullopt
// when nothing lies there any more.
std::optional<std::string> NotAFolder(int folder, const std::string& name) {
  struct stat status;
  if (fstatat(folder, Cp1252ToUtf8(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::strerror(errno);
  }
  if (S_ISDIR(status.st_mode)) return std::string();
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link, not a folder";
  if (S_ISREG(status.st_mode)) return "it is a file, not a folder";
  return "it is not a folder";
}

}  // namespace

std::unique_ptr<RunningHostMark> RunningHostMark::Take(std::string_view dataFolder, std::string_view computerName,
                                                       std::string& error, const LockPause& pause) {
  const auto failed = [&](const std::string& reason) {
    error = "the host cannot mark itself running: " + reason;
    return nullptr;
  };
  std::string reason;
  const auto aside = OpenArchiveFolder(dataFolder, ".neu", reason);
  if (!aside) return failed(reason);
  const std::string name = MarkName(computerName, getpid());
  const std::string path = JoinPath(aside->path, name);
  for (;;) {
    Descriptor mark = aside->OpenLockFile(name);
    if (!mark) return failed(Format("cannot open %s: %s", path, std::strerror(errno)));
    struct stat held, named;
    if (fstat(mark.Get(), &held) != 0 || !S_ISREG(held.st_mode)) return failed(path + " is not a regular file");
    // Held by a host judging a mark an ended host of this id left, for a moment, or by
    // another process (a host of a computer of the same name), which is waited for only
    // a bounded time.
    if (!LockWithinBound(mark.Get(), path, pause, reason)) return failed(reason);
    if (fstatat(aside->fd.Get(), Cp1252ToUtf8(name).c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return std::unique_ptr<RunningHostMark>(new RunningHostMark(mark.Release(), Cp1252ToUtf8(path)));
    // Removed by that host meanwhile: made anew.
  }
}

RunningHostMark::~RunningHostMark() {
  unlink(path_.c_str());
  close(fd_);
}

Leftovers LeftByEndedHosts(std::string_view dataFolder, std::string_view computerName) {
  Leftovers left;
  std::string error;
  const auto aside = OpenArchiveFolder(dataFolder, ".neu", error);
  if (!aside) return left;
  // By process id. This host's mark is its own, never judged; what lies aside under its
  // process id at its start an earlier process of that id left, which has ended.
  std::map<int64_t, bool> runs{{getpid(), false}};
  const auto hostRuns = [&](int64_t host) {
    const auto [known, isNew] = runs.emplace(host, false);
    if (isNew) {
      const std::string name = MarkName(computerName, host);
      std::string what;
      const MarkState state = JudgeMark(aside->fd.Get(), name, what);
      known->second = state == MarkState::kHeld || state == MarkState::kUntold;
      if (state == MarkState::kNotAMark) left.notMarks.push_back({JoinPath(aside->path, name), what});
      if (state == MarkState::kUntold) left.untoldMarks.push_back({JoinPath(aside->path, name), what});
    }
    return known->second;
  };
  const std::string prefix = std::string(computerName) + ".";
  for (const std::string& name : aside->Names()) {
    // "<computer>.<pid>.<order>.<id>.XXXXXX" and the marks "<computer>.<pid>.host"; the rest
    // after the computer's name holds no point (a computer's name may).
    if (!name.starts_with(prefix)) continue;
    std::vector<std::string_view> parts;
    for (std::string_view rest = std::string_view(name).substr(prefix.size());;) {
      const size_t point = rest.find('.');
      parts.push_back(rest.substr(0, point));
      if (point == std::string_view::npos) break;
      rest.remove_prefix(point + 1);
    }
    int64_t host = 0, order = 0;
    if (!ReadDigits(parts[0], host)) continue;
    if (parts.size() == 2 && parts[1] == "host") {
      hostRuns(host);  // removed when no host holds it
      continue;
    }
    if (parts.size() != 4 || !ReadDigits(parts[1], order) || hostRuns(host)) continue;
    const auto notAFolder = NotAFolder(aside->fd.Get(), name);
    if (!notAFolder) continue;  // another host starting too finished it meanwhile
    left.archives.push_back(
        {JoinPath(aside->path, name), name, static_cast<int32_t>(order), std::string(parts[2]), *notAFolder});
  }
  return left;
}

}  // namespace qv
