/*
 * Copies by reading the whole source into memory, mapping the target path for writing, creating
 * the target's folder, and writing the bytes there.
 */
#include "base/CopyFile.h"

#include <string>

#include "base/StdioFileZAN.h"
#include "platform/system/FileBytes.h"
#include "platform/system/Path.h"

namespace {

constexpr unsigned kFolderMode = 0777;  // less the umask

}  // namespace

int CopyFileEnsureDir(std::string_view source, std::string_view target) {
  std::string bytes;
  if (!qv::ReadFileBytes(source, bytes)) return 1;
  const qv::PathResult local = qv::MapPathForWriting(target);
  if (!local) return 1;
  const std::string folder = qv::SplitPath(local.path).folder;
  if (!folder.empty() && !qv::EnsureFolder(folder, kFolderMode)) return 1;

  const std::string targetName(target);
  // The read-only flag is cleared so that the write can succeed. It is set again only when the
  // write fails, so a successful copy stays writable.
  const bool wasReadOnly = CStdioFileZAN::SetReadOnly(targetName.c_str(), false);
  if (!qv::WriteFileBytes(target, bytes)) {
    if (wasReadOnly) CStdioFileZAN::SetReadOnly(targetName.c_str(), true);
    return 1;
  }
  return 0;
}
