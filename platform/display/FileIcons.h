#pragma once
// The icons of files for the kernel: the icon theme's picture of the file's MIME
// type (its own icon, else its generic one), 32 pixels square; none when the theme
// has neither (offscreen there is usually no theme).

#include <QImage>
#include <map>

#include "platform/win32/FileIcon.h"

namespace qv::display {

class FileIcons final : public FileIconSource {
 public:
  HICON IconOfFile(const std::string& path) override;
  void Release(HICON icon) override;
  // The picture of an icon made here; null for any other icon.
  static const QImage* ImageOf(HICON icon);
};

}  // namespace qv::display
