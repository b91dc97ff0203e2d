#include "platform/win32/ResourceImages.h"

#include <cstdint>
#include <utility>

#include "platform/system/FileBytes.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/GdiObjects.h"

namespace {

std::string& FolderSetting() {
  static std::string folder;
  return folder;
}

uint32_t BigEndian32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// Width and height from the picture's header chunk; nothing for another format.
bool PngSize(const std::string& bytes, uint32_t& width, uint32_t& height) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
  width = BigEndian32(bytes, 16);
  height = BigEndian32(bytes, 20);
  return width > 0 && height > 0 && width <= 0x7FFF && height <= 0x7FFF;
}

std::string ResourceName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

}  // namespace

namespace qv {

void SetResourceFolder(std::string folder) { FolderSetting() = std::move(folder); }

std::string ResourceFolder() {
  if (!FolderSetting().empty()) return FolderSetting();
  return JoinPath(ShareFolder(), "res");
}

}  // namespace qv

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
  if (!name) return nullptr;
  const std::string resource = ResourceName(name);
  if (resource.empty() || resource.find('/') != std::string::npos) return nullptr;
  std::string bytes;
  uint32_t width = 0, height = 0;
  if (!qv::ReadFileBytes(qv::JoinPath(qv::ResourceFolder(), "bitmap/" + resource + ".png"), bytes) ||
      !PngSize(bytes, width, height))
    return nullptr;
  return ::CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 32, nullptr);
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT) {
  if (type == IMAGE_BITMAP) return LoadBitmap(instance, name);
  if (type == IMAGE_ICON && !instance) return LoadIcon(nullptr, name);
  return nullptr;
}
