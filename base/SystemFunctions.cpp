/*
 * Wraps system calls for program paths. Each path is mapped or found through
 * platform/system/Path.h and converted from 1252 to UTF-8 before stat, mkdir or std::filesystem
 * see it. Results come back in 1252. Error texts come from strerror_r and the language from the
 * locale variables. The path pieces from qv::SplitPath are put back together with one part
 * replaced.
 */
#include "base/SystemFunctions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

struct stat* StatOf(const std::string& localPath, struct stat& st) {
  // The null pointer on failure lets a caller test and read the mode in one expression.
  return stat(qv::Cp1252ToUtf8(localPath).c_str(), &st) == 0 ? &st : nullptr;
}

bool CreateTree(const std::string& localPath) {
  std::string path = localPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  // slash > 0 stops the descent at a first-level folder such as "/a", whose parent is the root.
  if (slash != std::string::npos && slash > 0) {
    const std::string parent = path.substr(0, slash);
    struct stat st;
    const struct stat* found = StatOf(parent, st);
    // The parent's own result is not checked; the final mkdir shows whether the chain was made.
    // For "/a/b/c" with only /a present, "/a/b" is made first, then "/a/b/c".
    if (!found || !S_ISDIR(found->st_mode)) CreateTree(parent);
  }
  return mkdir(qv::Cp1252ToUtf8(path).c_str(), 0777) == 0;
}

}  // namespace

int FormatSystemError(CString& text, int code) {
  if (code == 0) code = errno;
  if (code == 0) return 1;
  char buffer[256];
  // The GNU strerror_r answers its text, which need not be in the buffer.
  const std::string_view message = strerror_r(code, buffer, sizeof buffer);
  // glibc answers "Unknown error N" for numbers it has no text for; those get the numeric form.
  if (message.empty() || message.starts_with("Unknown error")) {
    text.Format("Systemfehler: %ld", static_cast<int32_t>(code));
  } else {
    text = qv::Utf8ToCp1252(message);
    text.TrimRight();
  }
  return 0;
}

CString GetSystemErrorText(int code) {
  CString text;
  FormatSystemError(text, code);
  return text;
}

WORD GetUserUILanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = qv::GetEnvText(variable);
    if (!value || value->empty()) continue;
    if (value->starts_with("de")) return kLanguageGerman;
    if (value->starts_with("en")) return kLanguageEnglish;
    // The first variable that is set and non-empty decides, so LC_ALL=fr_FR gives 0 without LANG
    // being looked at.
    return 0;
  }
  return 0;
}

int SetFileName(CString& path, const char* name, bool force) {
  const qv::PathParts parts = qv::SplitPath(path);
  if (!parts.name.empty() && !force) return 0;
  // "dir/old.txt" with the name "new" and force gives "dir/new.txt"; without force the path stays
  // as it is and 0 is answered.
  path = parts.drive + parts.folder + name + parts.extension;
  return 1;
}

int SetFileExtension(CString& path, const char* extension, bool force) {
  const qv::PathParts parts = qv::SplitPath(path);
  if (!parts.extension.empty() && !force) return 0;
  path = parts.drive + parts.folder + parts.name + extension;
  return 1;
}

int GetFileExtension(CString& extension, const char* path) {
  const qv::PathParts parts = qv::SplitPath(path);
  if (parts.extension.empty()) return -1;
  extension = parts.extension;
  return 0;
}

CString GetPathExtension(const char* path) { return qv::SplitPath(path).extension; }

CString GetPathDirectory(const char* path, bool withDrive) {
  const qv::PathParts parts = qv::SplitPath(path);
  return withDrive ? parts.drive + parts.folder : parts.folder;
}

CString GetFullPath(const char* path) {
  const qv::PathResult mapped = qv::MapPath(path);
  if (!mapped) return CString(path);
  std::filesystem::path local = qv::Cp1252ToUtf8(mapped.path);
  std::error_code error;
  // A relative path is anchored at the working folder before "." and ".." are resolved by name.
  if (local.is_relative()) local = std::filesystem::current_path(error) / local;
  return qv::Utf8ToCp1252(local.lexically_normal().string());
}

bool IsDirectory(const char* path) {
  const std::optional<std::string> found = qv::FindExisting(path);
  struct stat st;
  return found && StatOf(*found, st) && S_ISDIR(st.st_mode);
}

bool CreateDirectoryTree(const char* path) {
  std::string_view trimmed = path;
  while (trimmed.size() > 1 && IsSeparator(trimmed.back())) trimmed.remove_suffix(1);
  const qv::PathResult local = qv::MapPathForWriting(trimmed);
  return local && !local.path.empty() && CreateTree(local.path);
}
