/*
 * Owns every WindowRecord in a map keyed by handle value, and keeps each window's handle in one
 * z-ordered sibling list. That list is the parent's children, or the top-level list when the
 * parent has no record. Removal reads the record's parent before erasing the record, since the
 * record is destroyed with its map entry.
 */
#include <algorithm>

#include <unordered_map>

#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/WindowStyles.h"

namespace qv::detail {

namespace {

std::unordered_map<uint32_t, std::unique_ptr<WindowRecord>>& Windows() { return TheKernel().windows; }

}  // namespace

WindowRecord* FindWindowRecord(HWND window) {
  if (!window) return nullptr;
  auto& windows = Windows();
  auto found = windows.find(HandleValue(window));
  return found == windows.end() ? nullptr : found->second.get();
}

WindowRecord& InsertWindowRecord(std::unique_ptr<WindowRecord> record) {
  // The reference is taken before the move; the record itself does not move, so the reference
  // outlives the unique_ptr passing into the map.
  WindowRecord& inserted = *record;
  Windows().emplace(HandleValue(record->handle), std::move(record));
  std::vector<HWND>& siblings = SiblingsOf(inserted);
  // A window that stays on top (a popup menu) lies above the others from the start;
  // every other window comes below its siblings, in creation order.
  if (StaysOnTop(inserted))
    siblings.insert(siblings.begin(), inserted.handle);
  else
    siblings.push_back(inserted.handle);
  return inserted;
}

// A child never stays on top, whatever its extended style.
bool StaysOnTop(const WindowRecord& record) { return !(record.style & WS_CHILD) && (record.exStyle & WS_EX_TOPMOST); }

void EraseWindowRecord(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  std::vector<HWND>& siblings = SiblingsOf(*record);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  Windows().erase(HandleValue(window));
}

std::vector<HWND>& TopLevelWindows() { return TheKernel().topLevelWindows; }

std::vector<HWND>& SiblingsOf(const WindowRecord& record) {
  if (WindowRecord* parent = FindWindowRecord(record.parent)) return parent->children;
  return TopLevelWindows();
}

// A linear scan over all windows, comparing class record addresses.
bool ClassInUse(const WindowClassRecord& windowClass) {
  for (const auto& [handle, record] : Windows())
    if (record->windowClass.get() == &windowClass) return true;
  return false;
}

}  // namespace qv::detail
