/*
 * Thin readers of a kernel window's text, class name and styles through the win32 layer; none of
 * them keeps state.
 */
#include "platform/display/WindowFacts.h"

#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowStyles.h"

namespace qv::display {

std::string TextOf(HWND window) { return GetWindowTextString(window); }

std::string ClassOf(HWND window) {
  char name[256] = {};  // class names are short identifiers
  GetClassName(window, name, sizeof name);
  return name;
}

// The signed long from GetWindowLong is cast back to the unsigned style bits.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE)); }

}  // namespace qv::display
