/*
 * Loads bitmaps and icons from PNG files under the resource folder. ResourcePicture builds the
 * path from a subfolder and a name, reads the file and takes the dimensions from the PNG header
 * without decoding any pixels. A bitmap becomes a blank 32-bit bitmap of that size, and its file
 * path is remembered per handle in a kernel part for later drawing. An icon gets a numbered
 * handle, one per lower-cased name, and its size is kept in another kernel part. The resource
 * folder is a process-wide setting that falls back to the share folder's "res" subfolder.
 */
#include "platform/win32/ResourceImages.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/system/FileBytes.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/internal/Kernel.h"

namespace {

std::string& FolderSetting() {
  static std::string folder;
  return folder;
}

uint32_t BigEndian32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  // The most significant byte comes first: bytes 00 00 01 2C read as 300.
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// Width and height from the picture's header chunk; nothing for another format.
bool PngSize(const std::string& bytes, uint32_t& width, uint32_t& height) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 24 bytes cover the signature, the first chunk's length and type, and the width and height at
  // offsets 16 and 20. That first chunk must be IHDR.
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
  width = BigEndian32(bytes, 16);
  height = BigEndian32(bytes, 20);
  // A dimension of zero or above 0x7FFF is refused, so the later casts to int and LONG stay
  // positive.
  return width > 0 && height > 0 && width <= 0x7FFF && height <= 0x7FFF;
}

std::string ResourceName(LPCSTR name) {
  // A MAKEINTRESOURCE number becomes its decimal text, so resource 101 is looked up as "101.png".
  if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

// The path of the picture "<folder>/<name>.png" of the resource folder and its size.
std::optional<std::string> ResourcePicture(const char* folder, LPCSTR name, uint32_t& width, uint32_t& height) {
  if (!name) return std::nullopt;
  const std::string resource = ResourceName(name);
  // An empty name, or one containing '/', is refused before any file is read.
  if (resource.empty() || resource.find('/') != std::string::npos) return std::nullopt;
  std::string path = qv::JoinPath(qv::ResourceFolder(), std::string(folder) + "/" + resource + ".png");
  std::string bytes;
  // The whole file is read only to check its header; a missing file or non-PNG content gives
  // nothing.
  if (!qv::ReadFileBytes(path, bytes) || !PngSize(bytes, width, height)) return std::nullopt;
  return path;
}

// The picture files of the bitmaps loaded so far.
struct ResourceBitmaps {
  std::map<HBITMAP, std::string> files;
};

ResourceBitmaps& Bitmaps() { return qv::TheKernel().Part<ResourceBitmaps>(); }

constexpr uint32_t kResourceIconBase = 0x00050000;
const HMODULE kProgramModule = qv::MakeHandle<HMODULE>(0x00400000);

// The icons loaded so far: handle number by name without case, and their sizes.
struct ResourceIcons {
  std::map<std::string, uint32_t> numbers;
  std::vector<SIZE> sizes;
};

ResourceIcons& Icons() { return qv::TheKernel().Part<ResourceIcons>(); }

std::string Folded(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

HICON LoadResourceIcon(LPCSTR name) {
  uint32_t width = 0, height = 0;
  if (!ResourcePicture("icon", name, width, height)) return nullptr;
  ResourceIcons& icons = Icons();
  // try_emplace keeps the first number for a name, so loading "App" twice, or "app", answers the
  // same handle and adds only one size.
  const auto [entry, added] = icons.numbers.try_emplace(Folded(ResourceName(name)), static_cast<uint32_t>(icons.sizes.size()));
  if (added) icons.sizes.push_back(SIZE{static_cast<LONG>(width), static_cast<LONG>(height)});
  // The handle is the base with the icon's index in its low 16 bits: the third icon loaded is
  // kResourceIconBase | 2.
  return qv::MakeHandle<HICON>(kResourceIconBase | entry->second);
}

}  // namespace

namespace qv {

void SetResourceFolder(std::string folder) { FolderSetting() = std::move(folder); }

std::string ResourceFolder() {
  if (!FolderSetting().empty()) return FolderSetting();
  return JoinPath(ShareFolder(), "res");
}

bool IsResourceIcon(HICON icon) {
  const auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(icon));
  // Both checks must pass, the high bits and an index below the count of loaded icons, so a number
  // that was never handed out is not taken for an icon.
  return (value & 0xFFFF0000) == kResourceIconBase && (value & 0xFFFF) < Icons().sizes.size();
}

std::optional<std::string> ResourceBitmapFile(HBITMAP bitmap) {
  const auto found = Bitmaps().files.find(bitmap);
  if (found == Bitmaps().files.end()) return std::nullopt;
  return found->second;
}

SIZE ResourceIconSize(HICON icon) {
  if (!IsResourceIcon(icon)) return SIZE{0, 0};
  return Icons().sizes[reinterpret_cast<uintptr_t>(icon) & 0xFFFF];
}

}  // namespace qv

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
  uint32_t width = 0, height = 0;
  std::optional<std::string> file = ResourcePicture("bitmap", name, width, height);
  if (!file) return nullptr;
  // Only the size is set here. The pixels stay in the file, which ResourceBitmapFile hands back
  // for drawing.
  const HBITMAP bitmap = ::CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 32, nullptr);
  Bitmaps().files.emplace(bitmap, std::move(*file));
  return bitmap;
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT) {
  if (type == IMAGE_BITMAP) return LoadBitmap(instance, name);
  // With an instance the program's own icon files are used; without one, LoadIcon's system icons
  // are.
  if (type == IMAGE_ICON) return instance ? LoadResourceIcon(name) : LoadIcon(nullptr, name);
  return nullptr;
}

// Any named module answers null.
HMODULE GetModuleHandle(LPCSTR name) { return name ? nullptr : kProgramModule; }
