/*
 * Turns path lists with macros into folders and files. ResolvePathList splits the list at ";",
 * lets BuildFolder expand each alternative's macros and separators, and tests the name inside each
 * folder until one exists. ExpandPathList rewrites a whole list in the other macro dialect through
 * the recursive Expand, which is bounded by a depth and a per-thread budget. The program folder
 * and the data path are process-wide values behind one mutex, and the data path is fetched from
 * the installation setting on first use. NormalizePath separately substitutes %NAME% variables and
 * replaces characters that file names cannot hold.
 */
#include "base/PathList.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/Fatal.h"
#include "base/InstallRoot.h"
#include "base/InstallationSetting.h"
#include "base/ParaAccess.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"

namespace {

// Put before the file name in place of a folder when the last alternative tried gave no folder.
constexpr std::string_view kNotFound = "->?<-/";
constexpr int kMaxNestedExpansions = 8;

std::mutex g_lock;
std::optional<std::string> g_programDir;  // guarded by g_lock
std::string g_dataPath;                   // guarded by g_lock

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string WithSlashes(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string DataPath() {
  std::optional<std::string> path = TryGetDataPath();
  if (!path) FatalMessage("DATENPFAD ist eine Pflichtangabe");
  return *path;
}

// Appends a separator unless the text already ends in one (a leading "//" is kept).
void AppendSeparator(std::string& folder) {
  // Below two characters a separator is appended anyway, so a leading "\\" becomes "//"; beyond
  // that, a doubled separator collapses into one. Example: "a/" stays "a/", while "/" becomes
  // "//".
  if (folder.size() >= 2 && IsSeparator(folder.back())) return;
  folder += '/';
}

// The folder of one alternative; nothing when it refers to an unset variable.
std::optional<std::string> BuildFolder(std::string_view alternative, bool& lastAlternative) {
  std::string folder;
  for (size_t i = 0; i < alternative.size(); ++i) {
    const char c = alternative[i];
    if (IsSeparator(c)) {
      AppendSeparator(folder);
      continue;
    }
    if (c != '$') {
      folder += c;
      continue;
    }
    if (i + 1 < alternative.size() && alternative[i + 1] == '$') ++i;  // "$$D" is "$D"
    // A "$" at the end of the alternative is dropped.
    if (++i >= alternative.size()) break;
    switch (alternative[i]) {
      case 'P': folder += WithSlashes(GetProgramDir()); break;
      case 'D': folder += WithSlashes(DataPath()); break;
      // "$\" gives a literal "$" followed by a separator.
      case '\\':
        folder += '$';
        AppendSeparator(folder);
        break;
      case '(': {
        const size_t close = alternative.find(')', i);
        if (close == std::string_view::npos) FatalError(30369, "SEARCH_FILE: ) fehlt");
        std::string_view name = alternative.substr(i + 1, close - i - 1);
        const bool last = name.starts_with('!');
        if (last) name.remove_prefix(1);
        const std::optional<std::string> value = qv::GetEnvText(name);
        if (!value) return std::nullopt;
        // Once any variable marked with "!" is set, ResolvePathList stops after this alternative,
        // whether or not the file is found there.
        lastAlternative = lastAlternative || last;
        folder += WithSlashes(*value);
        i = close;
        break;
      }
      default: break;  // "$" and the character are dropped
    }
  }
  return folder;
}

// Counts variable expansions across the recursion of one ExpandPathList call; it is reset at the
// start of each call and read by LastPathListExpansions.
thread_local int t_expansions = 0;  // of the running ExpandPathList

std::string Expand(std::string_view list, int depth) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (IsSeparator(c)) {
      // A separator right after another one is dropped unless the character before that is ";", so
      // "a//b" becomes "a/b" but an alternative may start with "//".
      if (out.size() >= 2 && IsSeparator(out.back()) && out[out.size() - 2] != ';') continue;
      out += '/';
      continue;
    }
    if (c != '$') {
      out += c;
      continue;
    }
    if (++i >= list.size()) break;
    switch (list[i]) {
      case 'P':
      case 'p': out += GetInstallRoot(); break;
      case 'A':
      case 'a':
        if (GetZanParaAccess().HasIniFile('A')) {
          const CString file = GetZanParaAccess().GetIniFile('A');
          out += file.Left(file.ReverseFind('/') + 1);
        }
        break;
      case '(': {
        // Without a ")" the name runs to the end of the list.
        const size_t close = std::min(list.find(')', i), list.size());
        const std::string_view name = list.substr(i + 1, close - i - 1);
        // A value that refers to itself would recurse without end, values that refer to
        // others several times would multiply the work: beyond the depth or the budget of
        // the call a variable counts as unset.
        const bool allowed = depth < kMaxNestedExpansions && t_expansions < kMaxPathListExpansions;
        const std::optional<std::string> value = allowed ? qv::GetEnvText(name) : std::nullopt;
        if (allowed) ++t_expansions;
        const std::string expanded = value ? Expand(*value, depth + 1) : std::string();
        if (!expanded.empty()) {
          out += expanded;
          i = close;
          break;
        }
        // Drop the alternative: what it gathered so far, and the input up to the next ";".
        const size_t semicolon = out.rfind(';');
        out.erase(semicolon == std::string::npos ? 0 : semicolon + 1);
        i = list.find(';', close);
        // Without a later ";" the list ends here, and this alternative is dropped.
        if (i == std::string_view::npos) return out;
        break;
      }
      default: break;  // "$" and the character are dropped
    }
  }
  return out;
}

}  // namespace

void SetProgramDir(const char* folder) {
  std::lock_guard lock(g_lock);
  g_programDir = folder ? std::optional<std::string>(folder) : std::nullopt;
}

CString GetProgramDir() {
  {
    std::lock_guard lock(g_lock);
    if (g_programDir) return *g_programDir;
  }
  return qv::ShareFolder();
}

void SetDataPath(const char* path) {
  std::lock_guard lock(g_lock);
  g_dataPath = path ? path : "";
}

std::optional<std::string> TryGetDataPath() {
  {
    std::lock_guard lock(g_lock);
    if (!g_dataPath.empty()) return g_dataPath;
  }
  CString value;
  // On failure nothing is cached, so every later call asks the setting again.
  if (GetInstallationSetting("DATENPFAD", value) != 0) return std::nullopt;
  std::lock_guard lock(g_lock);
  g_dataPath = value;
  return g_dataPath;
}

int ResolvePathList(std::string& name, const char* list) {
  const bool absolute = !name.empty() && IsSeparator(name.front());
  if (absolute || (name.size() >= 2 && name[1] == ':')) {
    const std::optional<std::string> found = qv::FindExisting(name);
    if (found) name = *found;
    return found ? 1 : 0;
  }
  const std::string_view alternatives = list ? list : "$P";
  if (alternatives.empty()) {
    name.clear();
    return 0;
  }
  const std::string file = WithSlashes(name);
  std::string lastTried;
  for (size_t start = 0;;) {
    const size_t end = alternatives.find(';', start);
    const std::string_view alternative = alternatives.substr(start, end - start);
    bool lastAlternative = false;
    const std::optional<std::string> folder = BuildFolder(alternative, lastAlternative);
    // A folder shorter than two characters counts as none.
    if (!folder || folder->size() < 2) {
      lastTried = std::string(kNotFound) + file;
    } else {
      lastTried = *folder;
      // Example: folder "/data" and name "a\b.txt" give "/data/a/b.txt".
      if (lastTried.back() != ':' && lastTried.back() != '/') lastTried += '/';
      lastTried += file;
      if (const std::optional<std::string> found = qv::FindExisting(lastTried)) {
        name = *found;
        return 1;
      }
    }
    // An empty alternative, as in "x;;y", ends the search there.
    if (alternative.empty() || lastAlternative || end == std::string_view::npos) break;
    start = end + 1;
  }
  name = lastTried;
  return 0;
}

int ResolvePath(CString& name, const char* list) {
  std::string path(name);
  const int found = ResolvePathList(path, list);
  name = std::move(path);
  return found;
}

CString ExpandPathList(const char* list) {
  t_expansions = 0;
  return Expand(list ? list : "", 0);
}

int LastPathListExpansions() { return t_expansions; }

bool NormalizePath(CString& text, bool keepAsterisk) {
  const std::string_view original = text;
  std::string out;
  for (size_t i = 0; i < original.size(); ++i) {
    // A "%" without a closing "%" is copied as it is.
    const size_t close = original[i] == '%' ? original.find('%', i + 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += original[i];
      continue;
    }
    const std::optional<std::string> value =
        close > i + 1 ? qv::GetEnvText(original.substr(i + 1, close - i - 1)) : std::nullopt;
    out += value ? *value : std::string(original.substr(i, close - i + 1));
    i = close;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    char& c = out[i];
    if (c == '\\')
      c = '/';
    else if ((c == ':' && i != 1) || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
             (c == '*' && !keepAsterisk))
      c = '-';
  }
  // Comparing with the original tells whether anything changed, and the text is assigned only
  // then.
  if (out == original) return false;
  text = std::move(out);
  return true;
}
