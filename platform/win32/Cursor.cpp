/*
 * Hands out the system cursors and icons as fixed handles: a base value for each kind, with the
 * resource number in its low bits. Named resources count as number 0, so they fail the range
 * checks, as does any non-null instance. The kernel holds the current cursor and the display
 * count.
 */
#include "platform/win32/Cursor.h"

#include "platform/win32/ResourceImages.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"

namespace {

constexpr uint32_t kCursorBase = 0x00020000;
constexpr uint32_t kIconBase = 0x00030000;

struct CursorState {
  // Starts with the arrow, so GetCursor answers something before any SetCursor.
  HCURSOR cursor = LoadCursor(nullptr, IDC_ARROW);
  int displayCount = 0;
};

CursorState& State() {
  return qv::TheKernel().Part<CursorState>();
}

uint32_t ResourceNumber(LPCSTR name) {
  return IS_INTRESOURCE(name) ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)) : 0;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  const uint32_t number = ResourceNumber(name);
  if (instance || number < 32512 || number > 32650) return nullptr;
  return qv::MakeHandle<HCURSOR>(kCursorBase | number);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  const uint32_t number = ResourceNumber(name);
  if (instance || number < 32512 || number > 32516) return nullptr;
  return qv::MakeHandle<HICON>(kIconBase | number);
}

BOOL DestroyIcon(HICON icon) {
  // Any non-null handle answers TRUE; it is first handed to ReleaseFileIcon.
  if (!icon) return FALSE;
  qv::detail::ReleaseFileIcon(icon);
  return TRUE;
}

bool qv::IsLiveIcon(HICON icon) {
  const auto value = reinterpret_cast<uintptr_t>(icon);
  return (value >= (kIconBase | 32512) && value <= (kIconBase | 32516)) || IsResourceIcon(icon);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = State().cursor;
  State().cursor = cursor;
  return previous;
}

HCURSOR GetCursor() { return State().cursor; }

// The count starts at 0: ShowCursor(FALSE) answers -1 and hides the cursor, and a later
// ShowCursor(TRUE) answers 0 and shows it again.
int ShowCursor(BOOL show) { return show ? ++State().displayCount : --State().displayCount; }
