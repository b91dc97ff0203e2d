/*
 * Keeps one rectangle region per window in a table held as a part of the kernel. SetWindowRgn
 * copies the rectangle out of a region object, deletes the object and files the rectangle under
 * the window. WindowRegionOf reads the rectangle back, and InWindowRegion uses it to hit-test
 * screen points.
 */
#include "platform/win32/WindowRegion.h"

#include <map>

#include "platform/win32/GdiObjects.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"

namespace {

struct Regions {
  std::map<HWND, RECT> byWindow;
};

std::map<HWND, RECT>& Table() { return qv::TheKernel().Part<Regions>().byWindow; }

// What the window covered on its parent (or the screen) needs painting again.
void RedrawAround(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // GetParent also answers a popup's owner, so the WS_CHILD test is what limits this to children.
  // Their rectangle moves from screen into parent client coordinates: screen (110, 220)-(160, 260)
  // under a parent client origin at (100, 200) gives (10, 20)-(60, 60).
  if (const HWND parent = GetParent(window); parent && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    InvalidateRect(parent, &rect, TRUE);
  }
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  if (!IsWindow(window)) return 0;
  std::optional<RECT> rect;
  if (region) {
    const std::optional<qv::detail::GdiObject> object = qv::detail::FindGdiObject(region);
    // A handle that is not a region fails here, leaving the table unchanged and the handle
    // undeleted.
    if (!object || object->type != OBJ_REGION) return 0;
    rect = object->region;
    DeleteObject(region);  // the window owns it now
  }
  if (rect)
    Table()[window] = *rect;
  else
    Table().erase(window);
  if (redraw) RedrawAround(window);
  return 1;
}

namespace qv {

std::optional<RECT> WindowRegionOf(HWND window) {
  const auto& table = Table();
  const auto found = table.find(window);
  // The IsWindow check keeps an entry left behind by a destroyed window from being reported.
  if (found == table.end() || !IsWindow(window)) return std::nullopt;
  return found->second;
}

bool InWindowRegion(HWND window, POINT screen) {
  const std::optional<RECT> region = WindowRegionOf(window);
  if (!region) return true;
  RECT rect;
  GetWindowRect(window, &rect);
  // The point becomes window-relative: screen (130, 240) in a window whose rectangle starts at
  // (100, 200) is tested as (30, 40).
  const POINT at{screen.x - rect.left, screen.y - rect.top};
  return PtInRect(&*region, at) != FALSE;
}

}  // namespace qv
