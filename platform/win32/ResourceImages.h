#pragma once
// The program's bitmaps: PNG files in the resource folder, "bitmap/<id or name>.png",
// found without regard to case. A resource number
// (MAKEINTRESOURCE) looks for its decimal text. The module handle is not looked at: the
// program has one set of resources. A loaded bitmap has the picture's size, which
// GetObject answers before anything is drawn.

#include <string>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowTypes.h"

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;

// Null when no file of that name holds a PNG picture.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// IMAGE_BITMAP as LoadBitmap; IMAGE_ICON the system icons (as LoadIcon without a module).
// The size arguments and flags do not change what is loaded.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);

namespace qv {

// The folder the resources are read from; by default "<share folder>/res".
void SetResourceFolder(std::string folder);
std::string ResourceFolder();

}  // namespace qv
