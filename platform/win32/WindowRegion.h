#pragma once
// Window regions: SetWindowRgn gives a window a rectangle region (CreateRectRgn,
// relative to the window rectangle's top-left corner) outside which it neither
// shows nor takes the mouse; an empty region hides it entirely. The window owns
// the region from then on (it is deleted here); a null region removes it.

#include <optional>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowTypes.h"

int SetWindowRgn(HWND window, HRGN region, BOOL redraw);

namespace qv {

// The window's region relative to its window rectangle, if it has one.
std::optional<RECT> WindowRegionOf(HWND window);
// Whether a screen point lies in the window's region (true without one).
bool InWindowRegion(HWND window, POINT screen);

}  // namespace qv
