#pragma once
// What the display and the automation endpoint read of a kernel window: its whole text,
// its class name and its styles.

#include <string>

#include "platform/win32/WindowTypes.h"

namespace qv::display {

// The whole window text, however long.
std::string TextOf(HWND window);
std::string ClassOf(HWND window);
DWORD StyleOf(HWND window);
DWORD ExStyleOf(HWND window);

}  // namespace qv::display
