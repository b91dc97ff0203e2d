/*
 * Keeps one process-wide icon source in a function-local static, and every call here forwards to
 * it, answering null while none is installed.
 */
#include "platform/win32/FileIcon.h"

#include <string_view>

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

HICON ExtractAssociatedIcon(HINSTANCE, LPSTR path, WORD* index) {
  if (index) *index = 0;
  if (!path) return nullptr;
  constexpr size_t kMaxPath = 260;
  const std::string_view text(path);
  // Only the first 260 bytes of the path are looked up; a shorter path passes whole.
  return qv::FileIconOf(std::string(text.substr(0, kMaxPath)));
}
