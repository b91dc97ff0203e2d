/*
 * Hands out icon handles that carry a fixed tag in their high 16 bits and a picture number in
 * their low 16 bits, with the pictures kept in one map for the whole process. IconOfFile stores
 * the theme picture. ImageOf finds it by handle and Release drops it.
 */
#include "platform/display/FileIcons.h"

#include <QIcon>
#include <QMimeDatabase>

#include "platform/runtime/CodePage.h"

namespace qv::display {
namespace {

constexpr uint32_t kFileIconBase = 0x00040000;
constexpr int kIconSize = 32;

// The pictures made so far, by number, and the number the next picture takes.
struct Made {
  std::map<uint32_t, QImage> images;
  uint32_t next = 1;
};

Made& Icons() {
  static Made made;
  return made;
}

}  // namespace

HICON FileIcons::IconOfFile(const std::string& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromUtf8(Cp1252ToUtf8(path)));
  const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  if (icon.isNull()) return nullptr;
  const QImage image = icon.pixmap(kIconSize, kIconSize).toImage();
  if (image.isNull()) return nullptr;
  Made& made = Icons();
  // Only the low 16 bits are kept so the number fits under the tag: when next is 0x10001 the
  // picture gets number 1.
  const uint32_t number = made.next++ & 0xFFFF;
  made.images[number] = image;
  return MakeHandle<HICON>(kFileIconBase | number);
}

void FileIcons::Release(HICON icon) {
  const uint32_t value = HandleValue(icon);
  // A handle without the tag is ignored, so releasing an icon made elsewhere leaves the map as it
  // was.
  if ((value & 0xFFFF0000) == kFileIconBase) Icons().images.erase(value & 0xFFFF);
}

const QImage* FileIcons::ImageOf(HICON icon) {
  const uint32_t value = HandleValue(icon);
  if ((value & 0xFFFF0000) != kFileIconBase) return nullptr;
  const auto found = Icons().images.find(value & 0xFFFF);
  return found == Icons().images.end() ? nullptr : &found->second;
}

}  // namespace qv::display
