/*
 * Maps a path for writing, ensures its parent folders, then creates the last folder; only that
 * final mkdir decides the answer.
 */
#include "base/DirectoryTree.h"

#include <sys/stat.h>

#include <string>

#include "platform/win32/CodePage.h"
#include "platform/win32/Path.h"

namespace {

constexpr unsigned kFolderMode = 0777;  // less the umask

}  // namespace

bool CreateDirectoryTree(std::string_view path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  if (path.empty()) return false;
  const qv::PathResult local = qv::MapPathForWriting(path);
  if (!local) return false;
  const size_t slash = local.path.rfind('/');
  // A slash at position 0 leaves only the root as parent, so nothing is ensured for it.
  if (slash != std::string::npos && slash > 0) qv::EnsureFolder(local.path.substr(0, slash), kFolderMode);
  return mkdir(qv::Cp1252ToUtf8(local.path).c_str(), kFolderMode) == 0;
}
