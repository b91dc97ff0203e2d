/*
 * Splits the module path into a normalised folder and a name, and looks files up in that folder or
 * along each entry of an expanded ';'-separated list, taking the spelling FindExisting reports.
 * LocateFile uses the atomic process-wide pointer when one is set, and the product name is copied
 * in and out under a mutex.
 */
#include "base/AppPath.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "base/PathList.h"
#include "platform/system/Path.h"

namespace {

// Only the pointer is stored here; the object it points to is never deleted in this file.
std::atomic<CAppPath*> g_appPath{nullptr};
std::mutex g_productLock;
CString g_productName;  // guarded by g_productLock

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The name as the path of an existing file (spelled as found), when it exists.
bool FoundAs(CString& name, const std::string& candidate) {
  const std::optional<std::string> found = qv::FindExisting(candidate);
  if (found) name = *found;
  return found.has_value();
}

}  // namespace

CAppPath::CAppPath(const char* modulePath) {
  const qv::PathParts parts = qv::SplitPath(modulePath ? modulePath : "");
  folder_ = parts.drive + parts.folder;
  NormalizePath(folder_, false);
  name_ = parts.name;
}

int CAppPath::Locate(CString& name, const char* list) const {
  if (name.IsEmpty()) return 0;
  const qv::PathParts parts = qv::SplitPath(name);
  // For example "./x.ini" counts as explicit, while "sub/x.ini" does not and goes straight to the
  // search.
  const bool explicitFolder =
      !parts.drive.empty() || (!parts.folder.empty() && (parts.folder[0] == '.' || IsSeparator(parts.folder[0])));
  if (explicitFolder && qv::FindExisting(std::string_view(name))) return 1;

  const std::string file = parts.name + parts.extension;
  if (!list) {
    std::string candidate = std::string(folder_) + file;
    name = candidate;
    return FoundAs(name, candidate) ? 1 : 0;
  }

  std::string folder = parts.folder;
  while (!folder.empty() && IsSeparator(folder.front())) folder.erase(0, 1);
  const std::string expanded(ExpandPathList(list));
  for (size_t start = 0; start < expanded.size();) {
    // Without a further ';', find answers npos, which is clamped to the size so the last entry
    // runs to the end and start then passes the size.
    const size_t end = std::min(expanded.find(';', start), expanded.size());
    std::string candidate = expanded.substr(start, end - start);
    start = end + 1;
    if (candidate.empty()) continue;
    if (!IsSeparator(candidate.back())) candidate += '/';
    candidate += folder + file;
    name = candidate;
    if (FoundAs(name, candidate)) return 1;
  }
  return 0;
}

void SetAppPath(CAppPath* appPath) { g_appPath = appPath; }

CAppPath* GetAppPath() { return g_appPath; }

bool LocateFile(CString& path, const char* list) {
  if (const CAppPath* appPath = GetAppPath()) return appPath->Locate(path, list) == 1;
  return qv::FindExisting(std::string_view(path)).has_value();
}

void SetProductName(const char* name) {
  std::lock_guard lock(g_productLock);
  g_productName = name;
}

CString GetProductName() {
  std::lock_guard lock(g_productLock);
  return g_productName;
}
