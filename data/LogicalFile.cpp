/*
 * Maps logical file numbers to files: record files 1 to kLogicalRecordFiles, and indexes at
 * kIndexBase plus 1 to kLogicalIndexFiles, each found by name along a search path. Opens are
 * counted per thread, so nested orbLopen/lclose and iopend/iclose pairs share one open. Only the
 * close that drops the count to zero closes the file. While an index is open here, its in-use byte
 * carries a shared lock. A rebuilt index is written to a temporary file beside the real one and
 * renamed over it only when no open holds that byte.
 */
#include "data/LogicalFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <map>

#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "data/FileLock.h"
#include "data/IndexFile.h"
#include "data/RecordFile.h"
#include "platform/mfc/Exception.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"
#include "platform/system/Path.h"

using namespace qv::literals;
namespace fl = qv::filelock;

namespace {

// The byte whose shared lock shows that an index is open, clear of the index lock (0-1).
constexpr off_t kInUseByte = off_t{1} << 62;

// Entry i is record file i+1. Its length is the record length that orbLopen demands of the opened
// file. histor.rnd has 1+4 as its group and 0 as its length; the 4 makes CreateLogicalFile create
// it as an empty plain file.
constexpr std::array<LogicalFileEntry, kLogicalRecordFiles> kRecordFiles = {{
    {"auftrag.rnd", "$$D", 1, 342},    {"aufgem.rnd", "$$D", 1, 64},
    {"gemark.rnd", "$$D", 1, 128},     {"aufart.rnd", "$$D", 1, 224},
    {"vorgang.rnd", "$$D", 1, 296},    {"aufadr.rnd", "$$D", 1, 16},
    {"neko.rnd", "$$D", 1, 36},        {"bemerk.rnd", "$$D", 1, 16},
    {"adress.rnd", "$$D", 1, 938},     {"perko.rnd", "$$D", 1, 84},
    {"pers.rnd", "$$D", 1, 256},       {"kbz.rnd", "$$D", 1, 72},
    {"abschnit.rnd", "$$D", 1, 240},   {"tagebuch.rnd", "$$D", 1, 92},
    {"wdruck.rnd", "$(!QVDRUCKPFAD);$$D", 1, 512},
    {"rechnung.rnd", "$$D", 1, 512},   {"rechfibu.rnd", "$$D", 1, 1132},
    {"artikel.rnd", "$$D", 2, 170},    {"rechwert.rnd", "$$D", 2, 32},
    {"histor.rnd", "$$D", 1 + 4, 0},   {"rechte.rnd", "$(_INSTALL_DIR);$P\\install", 1, 32},
    {"memo.rnd", "$$D", 1, 256},
}};

// Entry i is index i+1, opened as kIndexBase+i+1. Its length is the key length a temporary index
// is created with.
constexpr std::array<LogicalFileEntry, kLogicalIndexFiles> kIndexFiles = {{
    {"auftrag.idx", "$$D", 1, 40},  {"gemark.idx", "$$D", 1, 32},   {"gemark.ids", "$$D", 1, 8},
    {"adress.idx", "$$D", 1, 8},    {"kbz.id1", "$$D", 1, 5},       {"kbz.id2", "$$D", 1, 4},
    {"rechfibu.idx", "$$D", 1, 4},  {"rechfibu.ida", "$$D", 1, 40}, {"rechwert.idx", "$$D", 2, 8},
    {"rechfibu.idb", "$$D", 1, 4},  {"abm.idx", "$$D", 1, 4},       {"rechfibu.idz", "$$D", 2, 16},
    {"auftrag.idl", "$$D", 1, 16},  {"artikel.ida", "$$D", 2, 8},   {"artikel.idn", "$$D", 2, 8},
    {"wdruck.idx", "$(!QVDRUCKPFAD);$$D", 1, 12},
    {"rechte.idx", "$(_INSTALL_DIR);$P\\install", 1, 16},
    {"auftrag.ida", "$$D", 1, 40},  {"relation.idx", "$$D", 1, 8},  {"adress.idw", "$$D", 1, 12},
}};

// Each array has one extra slot so the 1-based file number indexes it directly; slot 0 stays
// unused.
struct LogicalState {
  std::array<int32_t, kLogicalRecordFiles + 1> recordUses{};
  std::array<int32_t, kLogicalIndexFiles + 1> indexUses{};
  std::array<int, kLogicalIndexFiles + 1> indexHandles{};
  std::map<int, std::string> tempPaths;  // temporary index handle -> its path
};

// Use counts are per thread, so each thread opens its own copies. The counter for temporary names
// is shared by all threads so that their names differ.
thread_local LogicalState state;
std::atomic<uint32_t> tempCounter{0};

// The path along the list, and whether the file exists there.
std::string Resolve(const LogicalFileEntry& entry, bool& found) {
  std::string name = entry.name;
  found = ResolvePathList(name, entry.searchPath) != 0;
  return name;
}

// Paths are kept in Windows-1252 and converted to UTF-8 only for system calls.
std::string Utf8(const std::string& path) { return qv::Cp1252ToUtf8(path); }

// Compares device and inode. If the path now names a different file than the open descriptor, the
// result is false.
bool SameFile(int fd, const std::string& path) {
  struct stat opened {}, named {};
  return fstat(fd, &opened) == 0 && stat(Utf8(path).c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// Creates "<folder>/.<name>.<pid>.<n>.tmp" beside the real path, exclusively and without
// following links, with the mode of the file it replaces (else 0666 less the umask).
std::string CreateTempFile(const std::string& realPath) {
  const qv::PathResult local = qv::MapPathForWriting(realPath);
  if (!local) return {};
  const qv::PathParts parts = qv::SplitPath(local.path);
  struct stat old {};
  const bool replacing = stat(Utf8(local.path).c_str(), &old) == 0;
  // A name already taken is skipped and the next counter value tried. Any other open error, or 100
  // taken names, gives the empty string.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = parts.drive + parts.folder + "." + parts.name + parts.extension + "." +
                             std::to_string(getpid()) + "." + std::to_string(tempCounter++) + ".tmp";
    const int fd = open(Utf8(temp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    // Only the permission and mode bits of the replaced file are copied, so 0640 stays 0640.
    if (replacing) fchmod(fd, old.st_mode & 07777);
    close(fd);
    return temp;
  }
  return {};
}

// Moves the new file over the target unless another open of the target (ours included)
// holds its in-use byte. A missing target is never replaced by a rename that raced it.
bool MoveIntoPlace(const std::string& temp, const std::string& target) {
  const std::string from = Utf8(temp), to = Utf8(target);
  // Two rounds: if a target appears while the temporary file is being moved in, the second round
  // goes through the locked rename.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = open(to.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      // The lock is granted only when no open index holds its shared lock on the in-use byte. It
      // is held across the rename and dropped by the close.
      const bool free = fl::TryLock(fd, kInUseByte, 1, true, false) == fl::LockResult::Granted;
      const bool moved = free && rename(from.c_str(), to.c_str()) == 0;
      close(fd);
      return moved;
    }
    if (errno != ENOENT) return false;
    // With no target present, the rename must not replace a file created meanwhile.
    // RENAME_NOREPLACE then fails with EEXIST, and the retry goes through the lock above.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) continue;
    // Where the call or the flag is not supported, link followed by unlink keeps the same rule,
    // since link also fails on an existing target.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Creates an empty index file beside the real path and opens it. The handle is stored with the
// path so that InstallTempIndex or DiscardTempIndex can finish it; 0 means failure.
int MakeTempIndex(int32_t n, int32_t blockSize) {
  const LogicalFileEntry* entry = FindLogicalFile(kIndexBase + n);
  if (!entry) return 0;
  const std::string temp = CreateTempFile(GetLogicalFilePath(kIndexBase + n));
  if (temp.empty()) return 0;
  RecordFileCreate(1, temp, entry->length, 4, blockSize);
  const int handle = IndexOpen(temp);
  state.tempPaths[handle] = temp;
  return handle;
}

}  // namespace

// Example: kIndexBase + 5 gives kbz.id1. Zero, numbers between the two ranges and numbers past
// either range give null.
const LogicalFileEntry* FindLogicalFile(int32_t number) {
  if (number >= 1 && number <= kLogicalRecordFiles) return &kRecordFiles[number - 1];
  if (number > kIndexBase && number <= kIndexBase + kLogicalIndexFiles) return &kIndexFiles[number - kIndexBase - 1];
  return nullptr;
}

// The path is whatever Resolve leaves in the name, even when the file exists nowhere on the list.
// An unknown number or an empty name gives an empty string.
std::string GetLogicalFilePath(int32_t number) {
  const LogicalFileEntry* entry = FindLogicalFile(number);
  if (!entry || !*entry->name) return {};
  bool found = false;
  return Resolve(*entry, found);
}

bool LogicalFileExists(int32_t number) {
  const LogicalFileEntry* entry = FindLogicalFile(number);
  bool found = false;
  if (entry && *entry->name) Resolve(*entry, found);
  return found;
}

std::string GetLogicalFileSearchPath(int32_t number) {
  const LogicalFileEntry* entry = FindLogicalFile(number);
  return entry ? entry->searchPath : "";
}

// The list ends at the first number of 0 or less, and a number above the record files ends the
// program. Only the first use opens a file. A missing file is reported, yet the open is still
// tried. A failed open adds its error to the result without counting a use. A wrong record length
// goes to FatalMessage. Later uses only raise the count.
int orbLopen(int32_t mode, std::initializer_list<int32_t> files) {
  int result = 0;
  for (int32_t n : files) {
    if (n <= 0) break;
    if (n > kLogicalRecordFiles) FatalError(30362, "orbLopen: falsche Dateinummer %d", n);
    if (state.recordUses[n] == 0) {
      const LogicalFileEntry& entry = kRecordFiles[n - 1];
      bool found = false;
      const std::string path = Resolve(entry, found);
      if (!found)
        CTMsgPipeHandler::GetCurrent().Error(
            "%s\nDatei wurde nicht gefunden.\nMöglicherweise ist die Variable DATENPFAD\nin QUOVEL.INI nicht richtig gesetzt."_cp,
            path);
      if (RecordFileOpen(path, n, mode) != 0) {
        result |= RecordFileLastError();
        continue;
      }
      const int32_t length = RecordFileLength(n);
      if (length != entry.length)
        FatalMessage("Fehler: Unerwartete Dateistruktur\nDatei '%s' (Blocklänge %u statt %u)\n"_cp, path,
                     static_cast<uint32_t>(length), static_cast<uint32_t>(entry.length));
    }
    ++state.recordUses[n];
  }
  return result;
}

// Mirrors orbLopen: each number lowers its count, and the file is closed once the count is zero.
// Close errors are ORed into the result.
int lclose(std::initializer_list<int32_t> files) {
  int result = 0;
  for (int32_t n : files) {
    if (n <= 0) break;
    if (n > kLogicalRecordFiles) FatalError(30362, "lclose: falsche Dateinummer %d", n);
    if (state.recordUses[n] > 0) --state.recordUses[n];
    if (state.recordUses[n] == 0) result |= RecordFileClose(n);
  }
  return result;
}

// The first use opens the index and takes a shared lock on its in-use byte. It waits while the
// lock is blocked and raises an error if locking fails, then checks that the open file is still
// the one on the path. Later uses raise the count and return the same handle.
int iopend(int32_t number) {
  const int32_t n = number - kIndexBase;
  if (n < 1 || n > kLogicalIndexFiles) FatalError(30362, "iopend: falsche Dateinummer");
  if (state.indexUses[n] == 0) {
    const LogicalFileEntry& entry = kIndexFiles[n - 1];
    for (;;) {
      bool found = false;
      const std::string path = Resolve(entry, found);
      if (!found) FatalMessage("OPEN-Error File %s", entry.name);
      const int handle = IndexOpen(path);
      const int fd = IndexFileDescriptor(handle);
      for (;;) {
        const fl::LockResult result = fl::TryLock(fd, kInUseByte, 1, false, false);
        if (result == fl::LockResult::Granted) break;
        if (result == fl::LockResult::Failed) {
          IndexClose(handle);
          RaiseFileSystemError(kErrorOpen, FileSystemErrorText(kErrorOpen, errno, path));
        }
        fl::WaitForAccess("Warte auf Dateizugriff, Datei " + path);
      }
      // The file may have been replaced between the open and the lock.
      if (!SameFile(fd, qv::FindExisting(path).value_or(path))) {
        IndexClose(handle);
        continue;
      }
      IndexKeyLength(handle);  // reads and checks the header once
      state.indexHandles[n] = handle;
      break;
    }
  }
  ++state.indexUses[n];
  return state.indexHandles[n];
}

// Finds the handle among the open indexes. The index is closed only when its last use goes, and an
// unknown handle ends the program.
int iclose(int handle) {
  for (int32_t n = 1; n <= kLogicalIndexFiles; ++n) {
    if (state.indexUses[n] == 0 || state.indexHandles[n] != handle) continue;
    if (--state.indexUses[n] == 0) {
      state.indexHandles[n] = 0;
      return IndexClose(handle);
    }
    return 0;
  }
  FatalError(30362, "iclose: Ungültiges Filehandle"_cp);
}

// Rebuilt indexes use blocks of 256; those made by CreateLogicalFile use blocks of 512.
int CreateTempIndex(int32_t n) { return MakeTempIndex(n, 256); }

bool InstallTempIndex(int handle, int32_t n) {
  const auto temp = state.tempPaths.find(handle);
  if (temp == state.tempPaths.end()) return false;
  const std::string tempPath = temp->second;
  // The handle leaves the map before anything can fail, so it is installed or discarded at most
  // once.
  state.tempPaths.erase(temp);
  const int fd = IndexFileDescriptor(handle);
  // The data is flushed to disk before the rename makes the file visible under the real name.
  const bool synced = fd >= 0 && fsync(fd) == 0;
  IndexClose(handle);
  const std::string target = GetLogicalFilePath(kIndexBase + n);
  const qv::PathResult local = qv::MapPathForWriting(target);
  if (synced && local && MoveIntoPlace(tempPath, local.path)) return true;
  // On any failure the temporary file is removed, and the real index stays as it was.
  unlink(Utf8(tempPath).c_str());
  CTMsgPipeHandler::GetCurrent().Error("Fehler beim Erstellen von Datei: %s", target);
  return false;
}

void DiscardTempIndex(int handle) {
  // Unknown handles are ignored.
  const auto temp = state.tempPaths.find(handle);
  if (temp == state.tempPaths.end()) return;
  const std::string tempPath = temp->second;
  state.tempPaths.erase(temp);
  IndexClose(handle);
  unlink(Utf8(tempPath).c_str());
}

// An index number gets an empty index through the same temporary file and rename, so this fails
// while any open holds the in-use byte. 0 means success and 1 failure.
int CreateLogicalFile(int32_t number) {
  const LogicalFileEntry* entry = FindLogicalFile(number);
  if (!entry || !*entry->name) return 1;
  if (number > kIndexBase) {
    const int handle = MakeTempIndex(number - kIndexBase, 512);
    return handle != 0 && InstallTempIndex(handle, number - kIndexBase) ? 0 : 1;
  }
  const std::string path = GetLogicalFilePath(number);
  // A record file with 4 in its group is created as an empty plain file, truncating any existing
  // one.
  if (entry->group & 4) {
    const qv::PathResult local = qv::MapPathForWriting(path);
    const int fd = local ? open(Utf8(local.path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
    if (fd < 0) return 1;
    close(fd);
    return 0;
  }
  RecordFileCreate(0, path, entry->length);
  return 0;
}

// A close failure is caught and deleted here so that no exception leaves the destructor, which may
// run during unwinding.
LogicalFileGuard::~LogicalFileGuard() {
  try {
    lclose({m_file});
  } catch (CException* e) {
    e->Delete();
  }
}
