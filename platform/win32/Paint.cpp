/*
 * Keeps one bounding rectangle of invalid area and an erase flag in each window record, and turns
 * them into painting. Invalidate and Validate recurse down the child list, mapping the rectangle
 * into each child's client coordinates. InvalidateRect and RedrawWindow decide whether children
 * follow: they do unless the window has WS_CLIPCHILDREN. PaintNow sends WM_PAINT synchronously,
 * parents before children, while NextPaintMessage makes one WM_PAINT on retrieval by a depth-first
 * search of the top-level windows. BeginPaint hands out the rectangle, clears it, and sends
 * WM_ERASEBKGND only when an erase was asked for.
 */
#include "platform/win32/Paint.h"

#include "platform/win32/DeviceContext.h"
#include "platform/win32/Message.h"
#include "platform/win32/Rect.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::FindWindowRecord;
using qv::detail::WindowRecord;

namespace {

// Visible and drawing through all its parents.
bool Paintable(const WindowRecord* record) {
  // The walk ends when FindWindowRecord finds no record for the next parent.
  for (; record; record = FindWindowRecord(record->parent))
    if (!(record->style & WS_VISIBLE) || !record->redraw) return false;
  return true;
}

// Children follow an invalidation unless the parent clips them, since a parent with
// WS_CLIPCHILDREN does not draw over its children.
bool ChildrenByDefault(const WindowRecord& record) { return !(record.style & WS_CLIPCHILDREN); }

void Invalidate(HWND window, const RECT* rect, bool erase, bool children) {
  WindowRecord* record = FindWindowRecord(window);
  if (!Paintable(record)) return;
  RECT client;
  GetClientRect(window, &client);
  RECT area = client;
  // Only the part of the rectangle inside the client area counts. Example: client {0,0,100,50} and
  // rect {80,40,200,90} give area {80,40,100,50}; a rect wholly outside changes nothing.
  if (rect && !IntersectRect(&area, rect, &client)) return;
  if (IsRectEmpty(&area)) return;
  // Two invalidations {0,0,10,10} and {50,50,60,60} leave the single rectangle {0,0,60,60}.
  if (record->hasUpdate)
    UnionRect(&record->update, &record->update, &area);
  else
    record->update = area;
  record->hasUpdate = true;
  // An erase request sticks until Validate or EraseNow clears it; later invalidations without
  // erase do not undo it.
  record->eraseBackground = record->eraseBackground || erase;
  if (!children) return;
  for (HWND child : std::vector<HWND>(record->children)) {
    RECT childArea = area;
    // The recursive call clips the mapped area to the child's own client area and stops when they
    // do not overlap.
    MapWindowPoints(window, child, reinterpret_cast<POINT*>(&childArea), 2);
    Invalidate(child, &childArea, erase, true);
  }
}

void Validate(HWND window, const RECT* rect, bool children) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  // The invalid area is one rectangle: it goes when the validated part covers it.
  RECT covered;
  // Example: with update {0,0,60,60}, validating {0,0,30,60} leaves the whole update in place,
  // while validating {0,0,60,60} or a null rect clears it.
  if (!rect || (IntersectRect(&covered, rect, &record->update) && covered == record->update)) {
    record->hasUpdate = false;
    record->eraseBackground = false;
  }
  if (!children) return;
  for (HWND child : std::vector<HWND>(record->children)) {
    RECT childArea;
    if (rect) {
      childArea = *rect;
      MapWindowPoints(window, child, reinterpret_cast<POINT*>(&childArea), 2);
    }
    // A null rect is passed on, so every descendant is validated completely.
    Validate(child, rect ? &childArea : nullptr, true);
  }
}

void PaintNow(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  // The WM_PAINT handler is expected to call BeginPaint, which clears hasUpdate.
  if (record->hasUpdate && Paintable(record)) SendMessage(window, WM_PAINT, 0, 0);
  // Looked up again because the WM_PAINT handler may have destroyed the window.
  record = FindWindowRecord(window);
  if (!record) return;
  // Iterates over a copy, since painting can change the child list.
  for (HWND child : std::vector<HWND>(record->children)) PaintNow(child);
}

bool EraseNow(HWND window, HDC dc) {
  WindowRecord* record = FindWindowRecord(window);
  // The flag is cleared before sending, so a nested request during the handler does not erase
  // twice. The result is true when the handler returns zero, meaning the background still needs
  // erasing; BeginPaint reports this as fErase.
  if (!record || !record->eraseBackground) return false;
  record->eraseBackground = false;
  return SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
}

HWND FindWindowToPaint(HWND window, HWND filter) {
  const WindowRecord* record = FindWindowRecord(window);
  // A hidden window or one with redraw off hides its whole subtree from the search.
  if (!(record->style & WS_VISIBLE) || !record->redraw) return nullptr;
  // With a filter, only the filter window or one of its descendants qualifies, but the search
  // still descends through ancestors that do not. Parents are tested before their children.
  if (record->hasUpdate && (!filter || window == filter || IsChild(filter, window))) return window;
  for (HWND child : record->children)
    if (HWND found = FindWindowToPaint(child, filter)) return found;
  return nullptr;
}

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    // A null window invalidates every top-level tree completely, whatever WS_CLIPCHILDREN says.
    for (HWND top : std::vector<HWND>(qv::detail::TopLevelWindows())) Invalidate(top, nullptr, erase, true);
    return TRUE;
  }
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  Invalidate(window, rect, erase, ChildrenByDefault(*record));
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  if (!FindWindowRecord(window)) return FALSE;
  // ValidateRect never touches the children.
  Validate(window, rect, false);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  const bool hasUpdate = record->hasUpdate;
  if (rect) *rect = hasUpdate ? record->update : RECT{};
  // Erases only when an area is pending, using a temporary DC.
  if (hasUpdate && erase) {
    HDC dc = GetDC(window);
    EraseNow(window, dc);
    ReleaseDC(window, dc);
  }
  return hasUpdate;
}

BOOL UpdateWindow(HWND window) {
  if (!FindWindowRecord(window)) return FALSE;
  PaintNow(window);
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  const WindowRecord* record = FindWindowRecord(window);
  // Any non-null region fails.
  if (!record || region) return FALSE;
  // RDW_ALLCHILDREN wins when both child flags are set.
  const bool children = (flags & RDW_ALLCHILDREN) ? true : (flags & RDW_NOCHILDREN) ? false : ChildrenByDefault(*record);
  // The steps run in this order: invalidate, then validate, then paint, so RDW_UPDATENOW paints
  // whatever the first two steps leave.
  if (flags & RDW_INVALIDATE) Invalidate(window, rect, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_VALIDATE) Validate(window, rect, children);
  if (flags & RDW_UPDATENOW) PaintNow(window);
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  // hasUpdate is cleared before the erase and the painting, so an invalidation made while painting
  // starts a new area and yields another WM_PAINT. rcPaint is empty when nothing was pending.
  paint->rcPaint = record->hasUpdate ? record->update : RECT{};
  record->hasUpdate = false;
  paint->hdc = GetDC(window);
  paint->fErase = EraseNow(window, paint->hdc);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) { return paint && ReleaseDC(window, paint->hdc); }

namespace qv::detail {

std::optional<MSG> NextPaintMessage(const MessageFilter& filter) {
  // WM_PAINT is never given to thread-only retrieval. Only hwnd and message are filled in below.
  if (!filter.TakesMessage(WM_PAINT) || filter.ThreadOnly()) return std::nullopt;
  // The message is made, not queued, so it comes again until the window validates itself.
  for (HWND top : TopLevelWindows()) {
    if (HWND window = FindWindowToPaint(top, filter.window)) {
      MSG msg;
      msg.hwnd = window;
      msg.message = WM_PAINT;
      return msg;
    }
  }
  return std::nullopt;
}

}  // namespace qv::detail
