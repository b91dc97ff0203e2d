/*
 * Keeps the installation base and the root found from it, both behind one lock. SetInstallBase
 * replaces the base and forgets the root, and GetInstallRoot finds the root on its first call
 * after that. Paths of the form "\\<computer>\*X\rest" are turned into drive paths before the
 * platform maps them to local form, and file paths are built inside the local folders.
 */
#include "base/InstallRoot.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/PathList.h"
#include "base/SystemFunctions.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/SystemInfo.h"

namespace {

std::mutex g_lock;
std::string g_base;                // guarded by g_lock
std::optional<std::string> g_root;  // guarded by g_lock

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsNetworkPath(std::string_view path) { return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]); }

// "\\<computer>\*X\rest": a local drive of a computer.
struct DriveShare {
  std::string_view computer;
  char drive;
  std::string_view rest;
};

// "\\PC1\*C\data" gives computer "PC1", drive 'C' and rest "\data"; "\\PC1\*C" gives an empty
// rest, while "\\PC1\*CD" or a share without "*" gives none.
std::optional<DriveShare> ParseDriveShare(std::string_view path) {
  if (!IsNetworkPath(path)) return std::nullopt;
  path.remove_prefix(2);
  const size_t end = path.find_first_of("\\/");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view share = path.substr(end + 1);
  if (share.size() < 2 || share[0] != '*' || !qv::IsLetter1252(static_cast<unsigned char>(share[1])) ||
      (share.size() > 2 && !IsSeparator(share[2])))
    return std::nullopt;
  return DriveShare{path.substr(0, end), share[1], share.substr(2)};
}

}  // namespace

int FromNetworkPath(const char* path, std::string& localPath) {
  std::string programPath = path ? path : "";
  if (const std::optional<DriveShare> share = ParseDriveShare(programPath)) {
    // A drive share of this computer becomes the drive letter, ":" and the rest; the computer
    // names compare without case.
    if (!qv::EqualNoCase1252(share->computer, qv::ComputerName())) return -2;
    programPath = std::string(1, share->drive) + ":" + std::string(share->rest);
  }
  const qv::PathResult mapped = qv::MapPath(programPath);
  if (!mapped) {
    // errno is set to ENOENT so that a -1 carries a reason.
    errno = ENOENT;
    return -1;
  }
  localPath = mapped.path;
  return 0;
}

int ToNetworkPath(const char* path, std::string& networkPath) {
  std::string local;
  if (FromNetworkPath(path, local) != 0) return -1;
  networkPath = GetFullPath(local.c_str());
  while (networkPath.size() > 1 && networkPath.back() == '/') networkPath.pop_back();
  return 0;
}

int GetServerName(const char* path, std::string& server) {
  const std::string_view text = path ? path : "";
  if (IsNetworkPath(text)) {
    const std::string_view rest = text.substr(2);
    // Without a further separator the whole rest is the server: "\\srv" gives "srv".
    server = rest.substr(0, rest.find_first_of("\\/"));
  } else {
    server = qv::ComputerName();
  }
  return 0;
}

int SetInstallBase(const char* nameOrPath, InstallBaseFrom from) {
  std::string base;
  switch (from) {
    case InstallBaseFrom::Environment: {
      const std::optional<std::string> value =
          nameOrPath && *nameOrPath ? qv::GetEnvText(nameOrPath) : std::nullopt;
      if (!value) return -2;
      base = *value;
      break;
    }
    case InstallBaseFrom::Path:
      if (!nameOrPath || !*nameOrPath) return -2;
      if (ToNetworkPath(nameOrPath, base) != 0) return -1;
      break;
    case InstallBaseFrom::ProgramFolder: {
      std::string programFolder;
      if (ToNetworkPath(GetProgramDir(), programFolder) != 0) return -1;
      // The parent of the program folder: "/opt/app/bin" gives "/opt/app". A last "/" at position
      // 0 keeps "/", and a folder without "/" stays whole because npos wins the max.
      base = programFolder.substr(0, std::max<size_t>(programFolder.rfind('/'), 1));
      break;
    }
  }
  // The lock is taken only to store, so a source that fails leaves both base and root as they
  // were.
  std::lock_guard lock(g_lock);
  g_base = std::move(base);
  g_root.reset();
  return 0;
}

CString GetInstallBase() {
  std::lock_guard lock(g_lock);
  return g_base;
}

CString GetInstallRoot() {
  std::lock_guard lock(g_lock);
  if (g_root) return *g_root;
  std::string local;
  // The whole search runs under the lock, so concurrent first calls search only once; an empty
  // base skips straight to the stored setting.
  if (!g_base.empty() && FromNetworkPath(g_base.c_str(), local) == 0 && qv::FindExisting(qv::JoinPath(local, "INSTALL"))) {
    g_root = local;
  } else if (const std::optional<std::string> stored = qv::ReadSetting(kInstallSettingsKey, kInstallSettingsValue);
             stored && !stored->empty()) {
    g_root = *stored;
  } else {
    g_root = qv::ShareFolder();
  }
  return *g_root;
}

CString GetInstallFilePath(const char* name, const char* extension) {
  const CString folder = GetInstallRoot() + "/INSTALL";
  return MakeFilePathIn(folder, name ? name : "ZANSys", extension ? extension : ".ini");
}

CString MakeFilePathIn(const char* folder, const char* name, const char* extension) {
  std::string local;
  if (FromNetworkPath(folder, local) != 0) return {};
  const std::string_view file = name ? name : "";
  std::string path = qv::JoinPath(local, file);
  if (file.find('.') == std::string_view::npos) path += extension ? extension : ".ini";
  return path;
}
