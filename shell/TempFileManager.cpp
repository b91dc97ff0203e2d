/*
 * Sets up the instance's temporary folder and hands out names in it. Init either trims a given
 * folder, which must exist, or creates a private folder "qv_<computer>_XXXXXX" under the system's
 * folder with mkdtemp. In both cases it then checks that long names can be created there and
 * writes the instance marker. MakeUniqueName records every name it hands out, and Cleanup unlinks
 * those names. Cleanup removes the folder only when Init created it. Every path goes through
 * LocalPath before a system call.
 */
#include "shell/TempFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/Fatal.h"
#include "data/DebugLog.h"
#include "platform/runtime/Literal.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"

using namespace qv::literals;

namespace {

constexpr DWORD kHelpFolderMissing = 30370;
constexpr DWORD kHelpFolderNotCreated = 30371;

// The mapped path is used when MapPath succeeds. Otherwise the path is used as given.
std::string LocalPath(std::string_view path) {
  qv::PathResult mapped = qv::MapPath(path);
  return mapped ? mapped.path : std::string(path);
}

bool IsFolder(std::string_view path) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as a folder.
  return stat(LocalPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Any entry, a dangling link too.
bool EntryExists(std::string_view path) {
  struct stat info {};
  return lstat(LocalPath(path).c_str(), &info) == 0;
}

[[noreturn]] void FolderMissing(const CString& folder) {
  FatalError(kHelpFolderMissing, "Das Verzeichnis für temporäre Dateien\n\"%s\"\nexistiert nicht"_cp,
             std::string_view(folder));
}

}  // namespace

bool CreateFileExclusively(std::string_view path) {
  // O_EXCL together with O_NOFOLLOW fails on any existing entry, a link included. The file is
  // created with mode 0600 and closed at once, empty.
  const int fd = open(LocalPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void CTempFileManager::Init(const char* folder) {
  if (folder != nullptr && *folder != '\0') {
    std::string text(folder);
    while (!text.empty() && text.back() == '/') text.pop_back();
    folder_ = CString(text + "/");
    if (!IsFolder(folder_)) FolderMissing(folder_);
  } else {
    const CString base(qv::TempFolder());
    if (!IsFolder(base)) FolderMissing(base);
    // mkdtemp works on the mapped local path. folder_ is then rebuilt from the unmapped base and
    // the last component that mkdtemp generated.
    std::string pattern = LocalPath(base) + "qv_" + qv::ComputerName() + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      // errno is saved before FatalError can change it.
      const int error = errno;
      FatalError(kHelpFolderNotCreated, "Das Verzeichnis\n%s\nkonnte nicht erzeugt werden\n(Fehler %lu)",
                 std::string_view(pattern), static_cast<unsigned long>(error));
    }
    // Only a folder made here is marked, so a given folder survives Cleanup.
    created_ = true;
    folder_ = CString(std::string(base) + pattern.substr(pattern.rfind('/') + 1) + "/");
  }
  counter_ = 1;
  ProbeLongNames();
  CreateMarker();
}

void CTempFileManager::ProbeLongNames() {
  // The pid in the probe's name keeps instances sharing one folder apart.
  const CString probe = folder_ + qv::Format("qv temporary long.name.probe.%ld", static_cast<long>(getpid()));
  if (!CreateFileExclusively(probe)) {
    FatalError(0, "Im TEMP-Verzeichnis\n%s\nkönnen keine Dateien mit langen Namen verwaltet werden"_cp,
               std::string_view(folder_));
  }
  unlink(LocalPath(probe).c_str());
}

void CTempFileManager::CreateMarker() {
  // The marker gets a registered name, so Cleanup deletes it.
  if (!CreateFileExclusively(MakeUniqueName("Instance"))) FatalError(0, "Fehler beim Schreiben im Temp-Verzeichnis");
}

CString CTempFileManager::MakeUniqueName(std::string_view extension) {
  const std::lock_guard guard(lock_);
  const long pid = static_cast<long>(getpid());
  CString name;
  // The counter also advances past taken names. If "!42-1.Instance" exists, the next try is
  // "!42-2.Instance".
  do {
    name = folder_ + qv::Format("!%ld-%ld.%s", pid, counter_++, extension);
  } while (EntryExists(name));
  registered_.push_back(name);
  return name;
}

void CTempFileManager::Cleanup() {
  for (const CString& name : registered_) unlink(LocalPath(name).c_str());
  registered_.clear();
  if (created_) {
    // rmdir only removes an empty folder. Files left there without being registered keep it in
    // place, and the result is only logged.
    const bool removed = rmdir(LocalPath(folder_).c_str()) == 0;
    DebugLog("RemoveDirectory(%s) = %d", std::string_view(folder_), removed ? 1 : 0);
    created_ = false;
  }
}
