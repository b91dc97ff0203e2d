#include "platform/win32/FileDialog.h"

#include <sys/stat.h>

#include "platform/system/Path.h"
#include "platform/win32/BlockingCalls.h"

namespace {

bool Exists(const std::string& path, bool folder) {
  const std::optional<std::string> local = qv::FindExisting(path);
  struct stat info {};
  return local && ::stat(local->c_str(), &info) == 0 && (!folder || S_ISDIR(info.st_mode));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The full path of a chosen name, or nothing when the flags refuse it.
std::optional<std::string> Accept(std::string name, const qv::FileDialogRequest& request) {
  if (name.empty()) return std::nullopt;
  std::string path = qv::JoinPath(request.initialFolder, name);
  const size_t slash = path.find_last_of("/\\");
  if (!request.defaultExtension.empty() && path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
    path += "." + request.defaultExtension;
  if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FolderOf(path).empty() && !Exists(FolderOf(path), true))
    return std::nullopt;
  if ((request.flags & OFN_FILEMUSTEXIST) && !Exists(path, false)) return std::nullopt;
  return path;
}

}  // namespace

namespace qv {

std::vector<std::pair<std::string, std::string>> ParseFileFilter(std::string_view filter) {
  std::vector<std::pair<std::string, std::string>> entries;
  while (!filter.empty() && filter.front() != '|') {
    const size_t textEnd = filter.find('|');
    if (textEnd == std::string_view::npos) break;
    const std::string_view text = filter.substr(0, textEnd);
    filter.remove_prefix(textEnd + 1);
    const size_t patternEnd = filter.find('|');
    entries.emplace_back(std::string(text), std::string(filter.substr(0, patternEnd)));
    if (patternEnd == std::string_view::npos) break;
    filter.remove_prefix(patternEnd + 1);
  }
  return entries;
}

std::vector<std::string> RunFileDialog(const FileDialogRequest& request) {
  BlockingCall call;
  call.kind = request.open ? "FileOpenDialog" : "FileSaveDialog";
  call.owner = request.owner;
  call.caption = request.title;
  call.text = request.initialFolder + "\n" + request.fileName;
  call.flags = request.flags;
  for (size_t i = 0; i < request.filters.size(); ++i)
    call.choices.push_back({static_cast<int>(i) + 1, request.filters[i].first + "|" + request.filters[i].second});
  const BlockingAnswer answer = AskResponder(call);
  if (answer.text.empty()) return {};
  std::vector<std::string> paths;
  std::string_view names = answer.text;
  while (!names.empty()) {
    const size_t end = (request.flags & OFN_ALLOWMULTISELECT) ? names.find('\n') : std::string_view::npos;
    const std::optional<std::string> path = Accept(std::string(names.substr(0, end)), request);
    if (!path) return {};
    paths.push_back(*path);
    if (end == std::string_view::npos) break;
    names.remove_prefix(end + 1);
  }
  return paths;
}

std::optional<std::string> RunFolderDialog(HWND owner, const std::string& title, const std::string& start) {
  BlockingCall call;
  call.kind = "FolderDialog";
  call.owner = owner;
  call.caption = title;
  call.text = start;
  std::string folder = AskResponder(call).text;
  if (folder.empty()) return std::nullopt;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace qv
