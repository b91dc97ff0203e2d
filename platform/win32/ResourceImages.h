#pragma once
// The program's bitmaps and icons: PNG files in the resource folder, "bitmap/<id or
// name>.png" and "icon/<id or name>.png", found without regard to case. A resource number
// (MAKEINTRESOURCE) looks for its decimal text. The program has one set of resources, its
// module's. A loaded bitmap has the picture's size, which GetObject answers before
// anything is drawn. An icon is loaded once per name and lives as long as the kernel, as
// shared icons do; DestroyIcon leaves it alone.

#include <optional>
#include <string>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowTypes.h"

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;

// Null when no file of that name holds a PNG picture.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// IMAGE_BITMAP as LoadBitmap; IMAGE_ICON from a module the program's icon files (single
// icons and icon groups are one lookup), without one the system icons (as LoadIcon).
// The size arguments and flags do not change what is loaded.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
// The program's module for a null name; no other module is loaded.
HMODULE GetModuleHandle(LPCSTR name);

namespace qv {

// The folder the resources are read from; by default "<share folder>/res".
void SetResourceFolder(std::string folder);
std::string ResourceFolder();

// The picture file a bitmap was loaded from (its pixels for a surface that can read it);
// nothing for any other bitmap.
std::optional<std::string> ResourceBitmapFile(HBITMAP bitmap);

// Whether the handle is a loaded icon of the program's files, and its picture's size.
bool IsResourceIcon(HICON icon);
SIZE ResourceIconSize(HICON icon);

}  // namespace qv
