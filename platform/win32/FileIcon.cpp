#include "platform/win32/FileIcon.h"

namespace qv {
namespace {

FileIconSource*& Installed() {
  static FileIconSource* source = nullptr;
  return source;
}

}  // namespace

void SetFileIconSource(FileIconSource* source) { Installed() = source; }

HICON FileIconOf(const std::string& path) { return Installed() ? Installed()->IconOfFile(path) : nullptr; }

namespace detail {

void ReleaseFileIcon(HICON icon) {
  if (Installed()) Installed()->Release(icon);
}

}  // namespace detail
}  // namespace qv
