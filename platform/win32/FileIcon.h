#pragma once
// Icons of files by their type. The back end that shows windows installs a source
// (the display: the icon theme's picture of the file's MIME type); headless there
// is none, and no file has an icon.

#include <string>

#include "platform/win32/WindowTypes.h"

namespace qv {

class FileIconSource {
 public:
  virtual ~FileIconSource() = default;
  // An icon for the type of the file (a 1252 path), or null when there is none.
  virtual HICON IconOfFile(const std::string& path) = 0;
  // DestroyIcon of an icon the source made.
  virtual void Release(HICON icon) = 0;
};

// Installs the source (null: none). It must outlive its use.
void SetFileIconSource(FileIconSource* source);
// The installed source's icon for the file, or null. DestroyIcon releases it.
HICON FileIconOf(const std::string& path);

}  // namespace qv

// The icon of the file's type (at most 260 bytes of the path count), or null when it has
// none; index is set to 0. DestroyIcon releases it.
HICON ExtractAssociatedIcon(HINSTANCE instance, LPSTR path, WORD* index);
