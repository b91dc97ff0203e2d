/*
 * Turns program paths (1252 text, either separator, drive letters and network names) into local
 * paths by mapping drives and shares to folders named by environment variables. MapPath does only
 * that mapping. FindExisting and MapPathForWriting add MatchCase, which looks up only the levels
 * below the deepest one that exists as written. Folder listing and case matching convert names to
 * UTF-8 at the C library calls and skip entries that 1252 cannot spell.
 */
#include "platform/system/Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/system/SystemInfo.h"

namespace qv {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]); }

bool IsNetworkPath(std::string_view path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

std::string WithSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string_view SkipSeparators(std::string_view path) {
  while (!path.empty() && IsSeparator(path.front())) path.remove_prefix(1);
  return path;
}

// The levels of a path below a drive's or share's root, joined with "/". As on Windows,
// ".." never climbs above the root, so data cannot name files outside the mapped folder.
std::string LevelsBelowRoot(std::string_view rest) {
  // Example: "\a\..\..\b\.\c" gives "b/c". The second ".." finds no level left and is dropped, and
  // empty and "." levels vanish.
  std::vector<std::string_view> levels;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\\/");
    const std::string_view level = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (level == "..") {
      if (!levels.empty()) levels.pop_back();
    } else if (!level.empty() && level != ".") {
      levels.push_back(level);
    }
  }
  std::string out;
  for (std::string_view level : levels) {
    if (!out.empty()) out += '/';
    out += level;
  }
  return out;
}

char ToAsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An environment variable's name part: upper-case letters, digits and "_".
std::string EnvNamePart(std::string_view text) {
  std::string out;
  for (char c : text) {
    c = ToAsciiUpper(c);
    out += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
  }
  return out;
}

// The local path below the folder that the variable names.
PathResult BelowMappedFolder(const std::string& variable, std::string_view rest, std::string_view what) {
  std::optional<std::string> root = GetEnvText(variable);
  if (!root || root->empty())
    return {{}, std::string(what) + " ist keinem Ordner zugeordnet; setzen Sie die Umgebungsvariable " + variable + "."};
  const std::string levels = LevelsBelowRoot(rest);
  // A path with nothing below the root maps to the root folder itself.
  return {levels.empty() ? *root : JoinPath(*root, levels), {}};
}

PathResult MapNetworkPath(std::string_view path) {
  std::string_view rest = SkipSeparators(path);
  size_t serverEnd = rest.find_first_of("\\/");
  std::string_view server = rest.substr(0, serverEnd);
  rest = serverEnd == std::string_view::npos ? std::string_view() : rest.substr(serverEnd + 1);
  size_t shareEnd = rest.find_first_of("\\/");
  std::string_view share = rest.substr(0, shareEnd);
  // Unlike the server's rest, the share's rest keeps its leading separator, and LevelsBelowRoot
  // skips that empty level.
  rest = shareEnd == std::string_view::npos ? std::string_view() : rest.substr(shareEnd);
  if (server.empty() || share.empty())
    return {{}, "Im Netzwerkpfad " + std::string(path) + " fehlt der Server oder die Freigabe."};
  // Example: "\\srv-1\data\x" reads QV_SHARE_SRV_1_DATA and maps to that folder joined with "x".
  return BelowMappedFolder("QV_SHARE_" + EnvNamePart(server) + "_" + EnvNamePart(share), rest,
                           "Die Freigabe \\\\" + std::string(server) + "\\" + std::string(share));
}

bool Exists(const std::string& localPath) {
  struct stat st;
  return stat(Cp1252ToUtf8(localPath).c_str(), &st) == 0;
}

// The entry of a folder that equals the name without case; the smallest when several do.
std::optional<std::string> FindNoCase(const std::string& folder, std::string_view name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(Cp1252ToUtf8(folder.empty() ? "." : folder).c_str()), closedir);
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir.get())) {
    std::string entryName = Utf8ToCp1252(entry->d_name);
    if (Cp1252ToUtf8(entryName) != entry->d_name) continue;  // not expressible in 1252
    // Names compare in std::string order, so the choice among "README" and "readme" does not
    // depend on readdir's order.
    if (EqualNoCase1252(entryName, name) && (!found || entryName < *found)) found = std::move(entryName);
  }
  return found;
}

// The local path with its existing levels spelled as found on disk; `complete` tells
// whether every level was found.
std::string MatchCase(const std::string& localPath, bool& complete) {
  complete = Exists(localPath);
  if (complete) return localPath;
  // A level exists only when every level above it does, so the levels down to the deepest
  // one that exists as written keep their spelling unlooked: a new file in a known folder
  // costs one lookup of that folder, not one per level.
  size_t known = localPath.rfind('/');
  // Walks up one separator at a time. A separator at position 0 stops the loop, so "/" itself is
  // never tested.
  while (known != std::string::npos && known > 0 && !Exists(localPath.substr(0, known)))
    known = localPath.rfind('/', known - 1);
  // Example: for "/data/Docs/New.txt" where only "/data" exists as written, known stops at 5, out
  // is "/data" and rest is "Docs/New.txt". Docs is then looked up in "/data" and may become
  // "docs", and New.txt, found in neither spelling, stays as given with complete false.
  std::string out = known == std::string::npos ? std::string() : localPath.substr(0, known == 0 ? 1 : known);
  std::string_view rest = std::string_view(localPath).substr(known == std::string::npos ? 0 : known + 1);
  bool found = true;
  while (!rest.empty()) {
    size_t end = rest.find('/');
    std::string_view level = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (level.empty()) continue;
    std::string folder = out;
    if (!out.empty() && out.back() != '/') out += '/';
    // Once a level is missing, the levels after it cannot exist, so they are appended without
    // lookup.
    if (found && !Exists(out + std::string(level))) {
      std::optional<std::string> entry = FindNoCase(folder, level);
      found = entry.has_value();
      out += found ? *entry : std::string(level);
    } else {
      out += level;
    }
  }
  complete = found;
  return out;
}

}  // namespace

PathResult MapPath(std::string_view path) {
  if (HasDrive(path)) {
    // The letter is upper-cased so "c:" and "C:" read the same variable. The rest keeps its
    // leading separator, which LevelsBelowRoot drops.
    const char letter = ToAsciiUpper(path[0]);
    return BelowMappedFolder(std::string("QV_DRIVE_") + letter, path.substr(2),
                             std::string("Das Laufwerk ") + letter + ":");
  }
  if (IsNetworkPath(path)) return MapNetworkPath(path);
  return {WithSlashes(path), {}};
}

std::optional<std::string> FindExisting(std::string_view path) {
  PathResult mapped = MapPath(path);
  if (!mapped) return std::nullopt;
  bool complete = false;
  std::string found = MatchCase(mapped.path, complete);
  if (!complete) return std::nullopt;
  return found;
}

PathResult MapPathForWriting(std::string_view path) {
  PathResult mapped = MapPath(path);
  if (!mapped) return mapped;
  bool complete = false;
  // Whether the file itself exists does not matter here; only the existing levels need their
  // spelling as on disk.
  return {MatchCase(mapped.path, complete), {}};
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // A name that starts with a separator or a drive replaces the folder. Past this line the folder
  // is non-empty, so out.back() always has a character to read.
  if (folder.empty() || HasDrive(name) || (!name.empty() && IsSeparator(name.front()))) return std::string(name);
  std::string out(folder);
  if (!IsSeparator(out.back())) out += '/';
  out += name;
  return out;
}

PathParts SplitPath(std::string_view path) {
  PathParts parts;
  if (HasDrive(path)) {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  size_t lastSeparator = path.find_last_of("\\/");
  size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  parts.folder = path.substr(0, nameStart);
  std::string_view file = path.substr(nameStart);
  // Example: "C:\dir\file.tar.gz" gives drive "C:", folder "\dir\", name "file.tar" and extension
  // ".gz". A name without "." has no extension.
  size_t dot = file.rfind('.');
  parts.name = file.substr(0, dot);
  if (dot != std::string_view::npos) parts.extension = file.substr(dot);
  return parts;
}

std::vector<FolderEntry> ListFolder(std::string_view localPath) {
  const std::string folder = Cp1252ToUtf8(localPath.empty() ? "." : localPath);
  std::vector<FolderEntry> entries;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return entries;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view utf8 = entry->d_name;
    if (utf8 == "." || utf8 == "..") continue;
    std::string name = Utf8ToCp1252(utf8);
    if (Cp1252ToUtf8(name) != utf8) continue;  // not expressible in 1252
    const std::string full = folder + "/" + std::string(utf8);
    struct stat st;
    // lstat tells a link apart from its target and stat follows it, so a link to a folder sets
    // both flags. A broken link is a link but not a folder.
    const bool link = lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    const bool isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.push_back({std::move(name), isFolder, link});
  }
  return entries;
}

bool EnsureFolder(std::string_view localPath, unsigned mode) {
  const std::string path = Cp1252ToUtf8(localPath);
  struct stat st;
  // Each prefix up to a "/" is made in turn. The search starts at 1 so "/a/b" yields "/a" and then
  // "/a/b" without trying an empty prefix, and a level made meanwhile by another process answers
  // EEXIST and passes.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string level = path.substr(0, end);
    if (stat(level.c_str(), &st) != 0 && mkdir(level.c_str(), mode) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) break;
  }
  // A last level that already exists as another kind of file passes the loop, so it is checked
  // here and answered with ENOTDIR.
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

int OpenOrMakeFolderAt(int parent, std::string_view name, unsigned mode) {
  const std::string level = Cp1252ToUtf8(name);
  // mkdir never follows a link in the new name's place: it answers EEXIST.
  if (mkdirat(parent, level.c_str(), mode) != 0 && errno != EEXIST) return -1;
  const int fd = openat(parent, level.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) return fd;
  // Linux answers ENOTDIR for a link too.
  const int code = errno;
  struct stat st;
  const bool seen = fstatat(parent, level.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  // A link in the name's place fails openat, and fstatat without following it sees the link and
  // reports ELOOP. A regular file reports ENOTDIR, and anything else keeps openat's own errno.
  errno = seen && S_ISLNK(st.st_mode) ? ELOOP : seen && !S_ISDIR(st.st_mode) ? ENOTDIR : code;
  return -1;
}

}  // namespace qv
