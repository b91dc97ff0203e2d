#include "host/ExchangeFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "host/NewFile.h"
#include "host/ProgramFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/system/Path.h"
#include "platform/runtime/Scan.h"

namespace qv {
namespace {

constexpr std::array<std::string_view, 3> kExchangeNames{"rechnung", "RECHLV", "rechZusammen"};
constexpr int kFieldsPerLine = 11;
// The archive is the office's: its documents name people and amounts.
constexpr unsigned kArchiveMode = 0700;
// Far above any document (a few hundred kilobytes at most): it bounds what the host holds.
constexpr size_t kMaxExchangeFileBytes = size_t{64} << 20;

bool IsExchangeLine(std::string_view line) {
  for (int field = 0; field < kFieldsPerLine; ++field) {
    if (!line.starts_with('"')) return false;
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',') return false;
    line.remove_prefix(close + 2);
  }
  return line.empty();
}

std::string StagingFolder(std::string_view dataFolder) { return JoinPath(JoinPath(dataFolder, "dokumente"), ".neu"); }

// A number of at most 9 digits and nothing else.
bool ReadDigits(std::string_view text, int64_t& value) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos &&
         ScanInteger(text, value).ok;
}

// An open descriptor, closed with the object.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

std::string Failure(std::string_view what, std::string_view path) {
  return Format("cannot %s %s: %s", what, path, std::strerror(errno));
}

// Moves `from` to the first of the names nameOf(1), nameOf(2) ... that nothing has (local
// paths, 1252) and gives it. The rename never replaces: with RENAME_NOREPLACE, or where
// the file system lacks it, a plain rename to a name nothing has under the numbering lock.
std::optional<std::string> MoveToFreeName(std::string_view dataFolder, const std::string& from,
                                          const std::function<std::string(int)>& nameOf, std::string& error) {
  const FilingForTests& hooks = FilingTestHooks();
  const std::string source = Cp1252ToUtf8(from);
  Descriptor numbering;
  for (int n = 1;; ++n) {
    const std::string to = nameOf(n);
    const std::string target = Cp1252ToUtf8(to);
    if (numbering.fd < 0 && !hooks.withoutNoReplaceRename) {
      if (hooks.beforeRename) hooks.beforeRename();
      if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return to;
      if (errno == EEXIST || errno == ENOTEMPTY) continue;
      if (errno != EINVAL && errno != ENOSYS) {
        error = Failure("move " + from + " to", to);
        return std::nullopt;
      }
    }
    if (numbering.fd < 0) {
      const std::string lock = Cp1252ToUtf8(JoinPath(JoinPath(dataFolder, "dokumente"), ".nummern"));
      numbering.fd = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (numbering.fd < 0 || flock(numbering.fd, LOCK_EX) != 0) {
        error = Failure("lock", Utf8ToCp1252(lock));
        return std::nullopt;
      }
    }
    struct stat taken;
    if (lstat(target.c_str(), &taken) == 0) continue;
    if (errno == ENOENT) {
      if (hooks.beforeRename) hooks.beforeRename();
      if (rename(source.c_str(), target.c_str()) == 0) return to;
    }
    error = Failure("move " + from + " to", to);
    return std::nullopt;
  }
}

// The mark of the host with the process id (UTF-8 path).
std::string MarkPath(std::string_view dataFolder, std::string_view computerName, int64_t pid) {
  return Cp1252ToUtf8(JoinPath(StagingFolder(dataFolder), Format("%s.%I64d.host", computerName, pid)));
}

// Whether the host of the mark holds it. A mark no one holds is removed: this host holds
// it then, and a host that takes it meanwhile finds it gone and makes it anew.
bool HostRuns(const std::string& mark) {
  Descriptor file;
  file.fd = open(mark.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (file.fd < 0) return errno != ENOENT;  // no mark: its host has ended
  if (flock(file.fd, LOCK_EX | LOCK_NB) != 0) return true;
  unlink(mark.c_str());
  return false;
}

// Why what lies at the path is no folder; empty for a folder.
std::string NotAFolder(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return {};
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link, not a folder";
  if (S_ISREG(status.st_mode)) return "it is a file, not a folder";
  return "it is not a folder";
}

}  // namespace

bool IsExchangeText(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return false;
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_of("\r\n") != std::string_view::npos || !IsExchangeLine(line)) return false;
    bytes.remove_prefix(end + 2);
  }
  return true;
}

std::optional<std::vector<ExchangeFile>> ReadExchangeFiles(std::string_view folder, std::string_view computerName,
                                                           std::string& error) {
  std::vector<ExchangeFile> files;
  for (const std::string_view name : kExchangeNames) {
    const std::string path = JoinPath(folder, std::string(name) + "." + std::string(computerName));
    std::optional<FileIdentity> identity;
    auto bytes = ReadProgramFile(path, kMaxExchangeFileBytes, identity, error);
    if (!bytes) {
      if (!identity && errno == ENOENT) continue;
      return std::nullopt;
    }
    ExchangeFile file{std::string(name), std::move(*bytes)};
    if (!IsExchangeText(file.bytes)) {
      error = Format("%s: a line is not 11 fields \"text\", ending with CR LF", path);
      return std::nullopt;
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::optional<std::string> StageArchive(std::string_view dataFolder, std::string_view computerName, int32_t order,
                                        std::string_view kennung, const std::vector<ExchangeFile>& files,
                                        std::string& error) {
  const std::string aside = StagingFolder(dataFolder);
  if (!EnsureFolder(aside, kArchiveMode)) {
    error = Format("cannot create %s: %s", aside, std::strerror(errno));
    return std::nullopt;
  }
  std::string folder = Cp1252ToUtf8(
      JoinPath(aside, Format("%s.%ld.%ld.%s.XXXXXX", computerName, static_cast<long>(getpid()), order, kennung)));
  if (!mkdtemp(folder.data())) {  // 0700
    error = Format("cannot create a folder in %s: %s", aside, std::strerror(errno));
    return std::nullopt;
  }
  folder = Utf8ToCp1252(folder);
  for (const ExchangeFile& file : files) {
    const std::string path = JoinPath(folder, file.name);
    if (!WriteNewFile(path, file.bytes)) {
      error = Format("cannot write %s: %s", path, std::strerror(errno));
      std::error_code ignored;
      std::filesystem::remove_all(Cp1252ToUtf8(folder), ignored);
      return std::nullopt;
    }
  }
  return folder;
}

std::optional<std::string> FileArchive(std::string_view dataFolder, const std::string& staged, int32_t order,
                                       std::string& error) {
  const std::string orderFolder = JoinPath(JoinPath(dataFolder, "dokumente"), Format("%ld", order));
  if (!EnsureFolder(orderFolder, kArchiveMode)) {
    error = Failure("create", orderFolder);
    return std::nullopt;
  }
  return MoveToFreeName(dataFolder, staged, [&](int n) { return JoinPath(orderFolder, Format("%d", n)); }, error);
}

std::optional<std::string> SetAside(std::string_view dataFolder, const std::string& leftover, std::string& error) {
  const std::string quarantine = JoinPath(JoinPath(dataFolder, "dokumente"), ".quarantaene");
  if (!EnsureFolder(quarantine, kArchiveMode)) {
    error = Failure("create", quarantine);
    return std::nullopt;
  }
  const std::string name = JoinPath(quarantine, Utf8ToCp1252(std::filesystem::path(Cp1252ToUtf8(leftover)).filename().string()));
  return MoveToFreeName(dataFolder, leftover, [&](int n) { return n == 1 ? name : Format("%s.%d", name, n); }, error);
}

std::unique_ptr<RunningHostMark> RunningHostMark::Take(std::string_view dataFolder, std::string_view computerName,
                                                       std::string& error) {
  if (!EnsureFolder(StagingFolder(dataFolder), kArchiveMode)) {
    error = Failure("create", StagingFolder(dataFolder));
    return nullptr;
  }
  const std::string path = MarkPath(dataFolder, computerName, getpid());
  for (;;) {
    Descriptor mark;
    mark.fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Blocks only while a host judging a mark an ended host of this id left holds it.
    if (mark.fd < 0 || flock(mark.fd, LOCK_EX) != 0) {
      error = Failure("mark the host as running in", Utf8ToCp1252(path));
      return nullptr;
    }
    struct stat held, named;
    if (fstat(mark.fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      const int fd = std::exchange(mark.fd, -1);
      return std::unique_ptr<RunningHostMark>(new RunningHostMark(fd, path));
    }
    // Removed by that host meanwhile: made anew.
  }
}

RunningHostMark::~RunningHostMark() {
  unlink(path_.c_str());
  close(fd_);
}

std::vector<StagedArchive> ArchivesLeftByEndedHosts(std::string_view dataFolder, std::string_view computerName) {
  std::vector<StagedArchive> left;
  std::map<int64_t, bool> runs;  // by process id
  const auto hostRuns = [&](int64_t host) {
    const auto [known, isNew] = runs.emplace(host, false);
    if (isNew) known->second = HostRuns(MarkPath(dataFolder, computerName, host));
    return known->second;
  };
  const std::string prefix = std::string(computerName) + ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Cp1252ToUtf8(StagingFolder(dataFolder)), error)) {
    // "<computer>.<pid>.<order>.<id>.XXXXXX" and the marks "<computer>.<pid>.host"; the rest
    // after the computer's name holds no point (a computer's name may).
    const std::string name = Utf8ToCp1252(entry.path().filename().string());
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
    const std::string path = entry.path().string();
    left.push_back({Utf8ToCp1252(path), name, static_cast<int32_t>(order), std::string(parts[2]), NotAFolder(path)});
  }
  return left;
}

FilingForTests& FilingTestHooks() {
  static FilingForTests hooks;
  return hooks;
}

}  // namespace qv
