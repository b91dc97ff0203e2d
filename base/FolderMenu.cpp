/*
 * Builds nested popup menus by walking a folder depth first. Each level lists its sub-folders as
 * sub-menus before its matching files as items, and every item's command id is its path's position
 * in the shared array, counted from 1.
 */
#include "base/FolderMenu.h"

#include <algorithm>

#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"
#include "platform/win32/Menu.h"

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy match with one point to return to after the last "*".
  size_t n = 0, p = 0, starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || qv::ToLower1252(static_cast<unsigned char>(pattern[p])) ==
                                         qv::ToLower1252(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing "*"s match nothing, so "abc*" matches "abc"; an empty pattern matches only an empty
  // name.
  return p == pattern.size();
}

namespace {

HMENU BuildLevel(std::string_view pattern, const std::string& folder, CStringArray& paths) {
  std::vector<qv::FolderEntry> entries = qv::ListFolder(folder);
  std::sort(entries.begin(), entries.end(),
            [](const qv::FolderEntry& a, const qv::FolderEntry& b) { return qv::CompareNoCase1252(a.name, b.name) < 0; });
  HMENU menu = nullptr;
  auto append = [&](UINT flags, UINT_PTR idOrPopup, const std::string& text) {
    // The menu is made on the first item, so a level with nothing to show answers null and its
    // parent leaves it out.
    if (!menu) menu = ::CreatePopupMenu();
    ::AppendMenu(menu, flags, idOrPopup, text.c_str());
  };
  for (const qv::FolderEntry& entry : entries) {
    if (!entry.folder || entry.link || entry.name.starts_with('.')) continue;
    if (HMENU sub = BuildLevel(pattern, qv::JoinPath(folder, entry.name), paths))
      append(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), entry.name);
  }
  for (const qv::FolderEntry& entry : entries) {
    if (entry.folder || !MatchesPattern(entry.name, pattern)) continue;
    paths.Add(CString(qv::JoinPath(folder, entry.name)));
    // The id is the size after Add, index + 1, so 0 is never used; the label is cut at the last
    // ".", so "a.b.txt" shows "a.b".
    append(MF_STRING, static_cast<UINT_PTR>(paths.GetSize()), entry.name.substr(0, entry.name.rfind('.')));
  }
  return menu;
}

}  // namespace

HMENU BuildFolderMenu(std::string_view pattern, std::string_view folder, CStringArray& paths) {
  const std::optional<std::string> local = qv::FindExisting(folder);
  return local ? BuildLevel(pattern, *local, paths) : nullptr;
}
