/*
 * Answers questions about how windows relate by walking WindowRecords: their parent and owner
 * fields, each record's children in z-order, and the top-level list. Enumeration collects handles
 * before calling back and looks each one up again, so a callback may destroy windows.
 * WindowFromPoint picks the front top-level window under a point and descends through
 * ChildWindowFromPoint, honouring window regions. SetParent moves a handle from one sibling list
 * to another. The desktop is a handle with no record.
 */
#include "platform/win32/WindowTree.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/win32/Rect.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowRegion.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::FindWindowRecord;
using qv::detail::WindowRecord;

namespace {

// FindWindowRecord finds nothing for it, so GetTopWindow and SetParent test for it by value.
constexpr uint32_t kDesktopHandle = 0x00010000;  // slot 1, number 0: never a window's handle

// Pre-order, depth first: if the root has children B and C and D is under B, the order is B, D, C.
void CollectDescendants(const WindowRecord& record, std::vector<HWND>& out) {
  for (HWND child : record.children) {
    out.push_back(child);
    if (const WindowRecord* childRecord = FindWindowRecord(child)) CollectDescendants(*childRecord, out);
  }
}

bool Usable(const WindowRecord& record) { return (record.style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

}  // namespace

HWND GetDesktopWindow() { return qv::MakeHandle<HWND>(kDesktopHandle); }

HWND GetParent(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  // An overlapped top-level window answers null even when it has an owner.
  if (record->style & WS_CHILD) return record->parent;
  return (record->style & WS_POPUP) ? record->owner : nullptr;
}

HWND SetParent(HWND window, HWND newParent) {
  WindowRecord* record = FindWindowRecord(window);
  if (newParent == GetDesktopWindow()) newParent = nullptr;
  if (!record || (newParent && !FindWindowRecord(newParent))) return nullptr;
  if (newParent == window || IsChild(window, newParent)) return nullptr;
  const HWND oldParent = record->parent ? record->parent : GetDesktopWindow();
  // Taken before the parent changes, since SiblingsOf chooses the list by the record's parent.
  std::vector<HWND>& oldSiblings = qv::detail::SiblingsOf(*record);
  oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), window), oldSiblings.end());
  record->parent = newParent;
  // A child keeps no owner; a window made top-level keeps the owner it had.
  if (newParent) record->owner = nullptr;
  std::vector<HWND>& newSiblings = qv::detail::SiblingsOf(*record);
  newSiblings.insert(newSiblings.begin(), window);  // at the top of its new siblings
  return oldParent;
}

HWND GetAncestor(HWND window, UINT flags) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return record->parent ? record->parent : GetDesktopWindow();
    case GA_ROOT:
    // The climb up through parents ends at the top-level window, which GA_ROOT answers;
    // GA_ROOTOWNER then follows owners until one has no record.
    case GA_ROOTOWNER: {
      while (record->parent) record = FindWindowRecord(record->parent);
      if (flags == GA_ROOTOWNER)
        while (const WindowRecord* owner = FindWindowRecord(record->owner)) record = owner;
      return record->handle;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND window, UINT command) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  switch (command) {
    case GW_CHILD:
      return record->children.empty() ? nullptr : record->children.front();
    case GW_OWNER:
      return record->owner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      const std::vector<HWND>& siblings = qv::detail::SiblingsOf(*record);
      if (command == GW_HWNDFIRST) return siblings.front();
      if (command == GW_HWNDLAST) return siblings.back();
      auto at = std::find(siblings.begin(), siblings.end(), window);
      // Next means one step further back in z-order; past either end the answer is null.
      if (command == GW_HWNDNEXT) return at + 1 < siblings.end() ? *(at + 1) : nullptr;
      return at != siblings.begin() ? *(at - 1) : nullptr;
    }
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND window) {
  if (!window || window == GetDesktopWindow()) {
    const std::vector<HWND>& top = qv::detail::TopLevelWindows();
    return top.empty() ? nullptr : top.front();
  }
  return GetWindow(window, GW_CHILD);
}

HWND GetNextWindow(HWND window, UINT command) { return GetWindow(window, command); }

BOOL IsChild(HWND parent, HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!parent || !record) return FALSE;
  // Only WS_CHILD links are climbed, so an owned popup is not a child of its owner.
  while (record && (record->style & WS_CHILD)) {
    if (record->parent == parent) return TRUE;
    record = FindWindowRecord(record->parent);
  }
  return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  const WindowRecord* record = FindWindowRecord(dialog);
  if (!record) return nullptr;
  // Only direct children are searched, front to back; when ids repeat, the first wins.
  for (HWND child : record->children) {
    const WindowRecord* childRecord = FindWindowRecord(child);
    if (childRecord && static_cast<int>(childRecord->id) == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  return record ? static_cast<int>(record->id) : 0;  // a popup has one only when set (a combo box's list)
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  const WindowRecord* record = FindWindowRecord(parent);
  if (!record || !proc) return FALSE;
  // Collected up front, so windows the callback creates are not visited, and windows it destroys
  // are skipped by the lookup below.
  std::vector<HWND> descendants;
  CollectDescendants(*record, descendants);
  for (HWND window : descendants)
    if (FindWindowRecord(window) && !proc(window, lParam)) break;
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // A copy, so a callback that reorders or destroys top-level windows does not disturb the walk.
  const std::vector<HWND> windows = qv::detail::TopLevelWindows();
  for (HWND window : windows)
    if (FindWindowRecord(window) && !proc(window, lParam)) break;
  return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR title) {
  for (HWND window : qv::detail::TopLevelWindows()) {
    const WindowRecord* record = FindWindowRecord(window);
    // A null name or title skips that test; the class name is compared without case in code page
    // 1252, the title exactly.
    if (className && !qv::EqualNoCase1252(record->windowClass->name, className)) continue;
    if (title && record->text != title) continue;
    return window;
  }
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  const WindowRecord* record = FindWindowRecord(parent);
  if (!record) return nullptr;
  for (HWND child : record->children) {
    const WindowRecord* childRecord = FindWindowRecord(child);
    // The child's rectangle is compared with a client point, so it is held in the parent's client
    // coordinates.
    if (!(childRecord->style & WS_VISIBLE) || !PtInRect(&childRecord->rect, clientPoint)) continue;
    POINT screen = clientPoint;
    ClientToScreen(parent, &screen);
    if (qv::InWindowRegion(child, screen)) return child;
  }
  RECT client;
  GetClientRect(parent, &client);
  // With no child hit, the answer is the parent when the point lies in its client area, and null
  // when it lies on the frame or outside.
  return PtInRect(&client, clientPoint) ? parent : nullptr;
}

HWND WindowFromPoint(POINT screenPoint) {
  for (HWND top : qv::detail::TopLevelWindows()) {
    const WindowRecord* record = FindWindowRecord(top);
    // Top-level rectangles are in screen coordinates. The first visible window in front-to-back
    // order whose rectangle and region hold the point wins.
    if (!(record->style & WS_VISIBLE) || !PtInRect(&record->rect, screenPoint)) continue;
    if (!qv::InWindowRegion(top, screenPoint)) continue;
    HWND found = top;
    for (;;) {
      POINT client = screenPoint;
      ScreenToClient(found, &client);
      const HWND child = ChildWindowFromPoint(found, client);
      // Null means the point lies outside found's client area, such as on its frame; found itself
      // means no visible child is there. Either ends the descent.
      if (!child || child == found) break;
      const WindowRecord* childRecord = FindWindowRecord(child);
      if (!Usable(*childRecord)) break;  // a disabled child leaves the point to its parent
      found = child;
    }
    // A top-level window that was hit is answered even when the descent found no child.
    return found;
  }
  return nullptr;
}
