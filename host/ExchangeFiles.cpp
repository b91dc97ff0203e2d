/*
 * Reads and checks the document files a program hands over, writes their archive into a new folder
 * under "dokumente/.neu", and later moves that folder into the order's numbered folders, or moves
 * a leftover into ".quarantaene". ReadExchangeFiles gathers the files and StageArchive writes them
 * aside. ArchiveFiling::File and SetAside both claim their target name through MoveToFreeName,
 * which moves with a rename that never replaces and falls back to the ".nummern" lock. What the
 * host makes takes a group and modes derived from the data folder's status. Names are held in 1252
 * and turned into UTF-8 at each system call.
 */
#include "host/ExchangeFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "host/NewFile.h"
#include "host/ProgramFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/system/Path.h"

namespace qv {
namespace {

// Read in this order; each becomes the file's name inside the archive folder.
constexpr std::array<std::string_view, 3> kExchangeNames{"rechnung", "RECHLV", "rechZusammen"};
constexpr int kFieldsPerLine = 11;
// Far above any document (a few hundred kilobytes at most): it bounds what the host holds.
constexpr size_t kMaxExchangeFileBytes = size_t{64} << 20;

// Each of the 11 fields must be a quote, text without a quote, a quote and a comma, so the 11th
// field needs a trailing comma as well: `"a",` written 11 times passes, while a line ending `"k"`
// fails the check after the close.
bool IsExchangeLine(std::string_view line) {
  for (int field = 0; field < kFieldsPerLine; ++field) {
    if (!line.starts_with('"')) return false;
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',') return false;
    line.remove_prefix(close + 2);
  }
  return line.empty();
}

// Reads errno when called, so it must follow the failing call with nothing in between that may
// change errno.
std::string Failure(std::string_view what, std::string_view path) {
  return Format("cannot %s %s: %s", what, path, std::strerror(errno));
}

// Why a folder of the archive cannot be made or opened.
std::string NoFolder(std::string_view path) {
  if (errno == ELOOP) return Format("cannot create %s: a symbolic link lies there, which the host does not follow", path);
  return Failure("create", path);
}

// The archive is the office's, and no one else's: its documents name people and amounts.
ArchiveModes ModesOf(const struct stat& dataFolder) {
  // Example: a data folder of mode 2750 gives folders 02750 and files 0640, while one of 0700
  // gives 0700 and 0600; other users' bits are never copied.
  return {dataFolder.st_gid, 0700u | (dataFolder.st_mode & (S_ISGID | 0070)), 0600u | (dataFolder.st_mode & 0060)};
}

// The folder `name` of the open folder, made when missing and then given to the office.
Descriptor OpenOrMakeArchiveLevel(int parent, std::string_view name, const ArchiveModes& modes) {
  // Only a folder this call made is given the modes, and a folder that already existed is left as
  // it stands.
  const bool made = mkdirat(parent, Cp1252ToUtf8(name).c_str(), modes.folder) == 0;
  Descriptor folder(OpenOrMakeFolderAt(parent, name, modes.folder));
  if (made && folder) modes.Give(folder.Get(), modes.folder);
  return folder;
}

// Whether the open folder holds an entry named by the number.
bool HoldsNumber(int folder, int64_t number) {
  struct stat entry;
  // Any entry counts as taken, a link included, since the link is looked at and not followed.
  return fstatat(folder, std::to_string(number).c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
}

// A free document number of the order's open folder that follows a taken one (or 1): one
// above the highest where the numbers are taken from 1 on, as filing leaves them. Found by
// doubling, then halving, in some 2 log2(n) lookups however many documents the folder holds.
int FreeNumberAfterTaken(int folder) {
  // Example: with 1 to 5 taken, doubling checks 1, 2, 4 and 8 (free), and halving checks 6 (free)
  // and then 5 (taken), which gives 6. An empty folder gives 1. The cap of 2^30 keeps the result
  // within an int.
  constexpr int64_t kLargest = int64_t{1} << 30;
  int64_t taken = 0, free = 1;
  while (free < kLargest && HoldsNumber(folder, free)) {
    taken = free;
    free *= 2;
  }
  while (free - taken > 1) {
    const int64_t middle = (taken + free) / 2;
    (HoldsNumber(folder, middle) ? taken : free) = middle;
  }
  return static_cast<int>(free);
}

}  // namespace

// Empty text passes. A final line without CR LF fails, and so does a lone CR or LF inside a line.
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
      // Only a file that is simply absent is skipped, so the result may be empty. Any other
      // failure ends the read, with the reason that ReadProgramFile set.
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
  const auto aside = OpenArchiveFolder(dataFolder, ".neu", error);
  if (!aside) return std::nullopt;
  // mkdtemp replaces the six X's, and the pid and order keep the names of concurrent hosts apart.
  // The path is turned into UTF-8 for the kernel and back into 1252 for the caller.
  std::string folder = Cp1252ToUtf8(
      JoinPath(aside->path, Format("%s.%ld.%ld.%s.XXXXXX", computerName, static_cast<long>(getpid()), order, kennung)));
  if (!mkdtemp(folder.data())) {
    error = Failure("create a folder in", aside->path);
    return std::nullopt;
  }
  // If this open fails, the folder keeps the mode mkdtemp gave it.
  const Descriptor made(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (made) aside->modes.Give(made.Get(), aside->modes.folder);
  folder = Utf8ToCp1252(folder);
  // The document's files are the office's as the folders are: its other users read them.
  const auto giveToTheOffice = [&](int fd) { aside->modes.Give(fd, aside->modes.file); };
  for (const ExchangeFile& file : files) {
    const std::string path = JoinPath(folder, file.name);
    if (!WriteNewFile(path, file.bytes, giveToTheOffice)) {
      error = Format("cannot write %s: %s", path, std::strerror(errno));
      std::error_code ignored;
      // A file that cannot be written takes the whole folder with it, so a partly written archive
      // never stays aside.
      std::filesystem::remove_all(Cp1252ToUtf8(folder), ignored);
      return std::nullopt;
    }
  }
  return folder;
}

std::vector<std::string> ArchiveFolder::Names() const {
  std::vector<std::string> names;
  // fdopendir takes over the descriptor it is given and closedir closes it, so a second descriptor
  // is opened here to keep `fd` usable. If opening fails, the result is an empty list, the same as
  // for an empty folder.
  const int own = openat(fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* folder = own < 0 ? nullptr : fdopendir(own);
  if (!folder) {
    if (own >= 0) close(own);
    return names;
  }
  while (const dirent* entry = readdir(folder)) {
    const std::string_view utf8 = entry->d_name;
    if (utf8 == "." || utf8 == "..") continue;
    std::string name = Utf8ToCp1252(utf8);
    // Names whose 1252 form does not turn back into the same UTF-8 are dropped.
    if (Cp1252ToUtf8(name) == utf8) names.push_back(std::move(name));
  }
  closedir(folder);
  return names;
}

Descriptor ArchiveFolder::OpenLockFile(std::string_view name) const {
  Descriptor file(openat(fd.Get(), Cp1252ToUtf8(name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, modes.file));
  struct stat status;
  // The mode given to openat is narrowed by the umask, so a file of this user is given the full
  // mode afterwards. A file of another user is left as it is.
  if (file && fstat(file.Get(), &status) == 0 && status.st_uid == geteuid()) modes.Give(file.Get(), modes.file);
  return file;
}

void ArchiveModes::Give(int fd, unsigned mode) const {
  // Where this user is not of the data folder's group, what it made keeps the user's.
  static_cast<void>(fchown(fd, static_cast<uid_t>(-1), group) == 0);
  fchmod(fd, mode);
}

std::optional<ArchiveFolder> OpenArchiveFolder(std::string_view dataFolder, std::string_view name,
                                               std::string& error) {
  // The data folder is where the office was set up, wherever that lies.
  const Descriptor data(open(Cp1252ToUtf8(dataFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat status;
  if (!data || fstat(data.Get(), &status) != 0) {
    error = Failure("open", dataFolder);
    return std::nullopt;
  }
  const ArchiveModes modes = ModesOf(status);
  ArchiveFolder archive{OpenOrMakeArchiveLevel(data.Get(), "dokumente", modes), JoinPath(dataFolder, "dokumente"),
                        modes};
  if (!archive.fd) {
    error = NoFolder(archive.path);
    return std::nullopt;
  }
  // An empty name yields "dokumente" itself.
  if (name.empty()) return archive;
  ArchiveFolder folder{OpenOrMakeArchiveLevel(archive.fd.Get(), name, modes), JoinPath(archive.path, name), modes};
  if (!folder.fd) {
    error = NoFolder(folder.path);
    return std::nullopt;
  }
  return folder;
}

ArchiveFiling::ArchiveFiling(std::string_view dataFolder, LockPause pause)
    : dataFolder_(dataFolder), pause_(std::move(pause)) {}

// Tries names from `first` upward. A no-replace rename that fails with EEXIST or ENOTEMPTY moves
// on to the next number. EINVAL or ENOSYS, as with a test hook set, switches to the lock path: the
// lock is taken once and kept for the rest of this call, a name is checked as free with fstatat,
// and a plain rename follows. `from` is resolved against the working folder.
std::optional<int> ArchiveFiling::MoveToFreeName(const ArchiveFolder& into, const std::string& from, int first,
                                                 const std::function<std::string(int)>& nameOf, std::string& error) {
  if (!numberingLocked_.empty()) {
    error = numberingLocked_;
    return std::nullopt;
  }
  const FilingForTests& hooks = FilingTestHooks();
  const std::string source = Cp1252ToUtf8(from);
  Descriptor numbering;
  for (int n = first;; ++n) {
    const std::string target = Cp1252ToUtf8(nameOf(n));
    const auto failed = [&] {
      error = Failure("move " + from + " to", JoinPath(into.path, nameOf(n)));
      return std::nullopt;
    };
    if (!numbering && !hooks.withoutNoReplaceRename) {
      if (hooks.beforeRename) hooks.beforeRename();
      if (renameat2(AT_FDCWD, source.c_str(), into.fd.Get(), target.c_str(), RENAME_NOREPLACE) == 0) return n;
      if (errno == EEXIST || errno == ENOTEMPTY) continue;
      if (errno != EINVAL && errno != ENOSYS) return failed();
    }
    if (!numbering) {
      const auto archive = OpenArchiveFolder(dataFolder_, "", error);
      if (!archive) return std::nullopt;
      const std::string lock = JoinPath(archive->path, ".nummern");
      numbering = archive->OpenLockFile(".nummern");
      if (!numbering) {
        error = Failure("open", lock);
        return std::nullopt;
      }
      if (!LockWithinBound(numbering.Get(), lock, pause_, error)) {
        // Once saved, the reason makes every later move of this filing fail at its start.
        numberingLocked_ = error;
        return std::nullopt;
      }
    }
    struct stat taken;
    if (fstatat(into.fd.Get(), target.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno != ENOENT) return failed();
    if (hooks.beforeRename) hooks.beforeRename();
    if (renameat(AT_FDCWD, source.c_str(), into.fd.Get(), target.c_str()) == 0) return n;
    return failed();
  }
}

std::optional<std::string> ArchiveFiling::File(const std::string& staged, int32_t order, std::string& error) {
  const auto folder = OpenArchiveFolder(dataFolder_, Format("%ld", order), error);
  if (!folder) return std::nullopt;
  const auto next = next_.find(order);
  // The lookup runs once per order. After that, the number cached in next_ is used. Example: 1 to
  // 5 taken, so the folder is filed as 6 and next_ becomes 7. If another host has taken 7
  // meanwhile, the next folder goes to 8.
  const int first = next != next_.end() ? next->second : FreeNumberAfterTaken(folder->fd.Get());
  const auto number = MoveToFreeName(*folder, staged, first, [](int n) { return Format("%d", n); }, error);
  if (!number) return std::nullopt;
  next_[order] = *number + 1;
  return JoinPath(folder->path, Format("%d", *number));
}

std::optional<std::string> ArchiveFiling::SetAside(const std::string& leftover, std::string& error) {
  const auto quarantine = OpenArchiveFolder(dataFolder_, ".quarantaene", error);
  if (!quarantine) return std::nullopt;
  // A path without '/' is taken whole, because npos + 1 is 0.
  const std::string name = leftover.substr(leftover.rfind('/') + 1);
  // Example: if "x" is taken, the leftover becomes "x.2", then "x.3".
  const auto nameOf = [&](int n) { return n == 1 ? name : Format("%s.%d", name, n); };
  const auto number = MoveToFreeName(*quarantine, leftover, 1, nameOf, error);
  if (!number) return std::nullopt;
  return JoinPath(quarantine->path, nameOf(*number));
}

bool RemoveArchiveAside(const std::string& folder, std::string& error) {
  const std::string path = Cp1252ToUtf8(folder);
  const int own = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* entries = own < 0 ? nullptr : fdopendir(own);
  if (!entries) {
    error = Failure("remove", folder);
    if (own >= 0) close(own);
    return false;
  }
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Only one level is emptied: a subfolder is removed only when it is already empty, and
    // failures here are not reported. Anything left makes the rmdir below fail.
    if (unlinkat(own, entry->d_name, 0) != 0 && errno == EISDIR) unlinkat(own, entry->d_name, AT_REMOVEDIR);
  }
  closedir(entries);
  if (const FilingForTests& hooks = FilingTestHooks(); hooks.beforeRemoval) hooks.beforeRemoval();
  if (rmdir(path.c_str()) == 0) return true;
  error = Failure("remove", folder);
  return false;
}

FilingForTests& FilingTestHooks() {
  // A single set of hooks serves the whole process and is made on first use.
  static FilingForTests hooks;
  return hooks;
}

}  // namespace qv
