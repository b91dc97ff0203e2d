/*
 * Reads and writes window fields kept in the window's record. Negative indexes pick named fields,
 * non-negative ones are byte offsets into the extra bytes, and text goes through messages so each
 * window answers for itself.
 */
#include "platform/win32/WindowAttributes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/Message.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::FindWindowRecord;
using qv::detail::WindowRecord;

namespace {

template <class Value>
bool InExtra(const WindowRecord& record, int index) {
  // The whole value must fit: with 12 extra bytes and an 8-byte value, offsets 0 to 4 pass and 5
  // fails.
  return index >= 0 && static_cast<size_t>(index) + sizeof(Value) <= record.extra.size();
}

template <class Value>
Value ReadExtra(const WindowRecord& record, int index) {
  Value value;
  // memcpy reads at any byte offset without needing alignment.
  std::memcpy(&value, record.extra.data() + index, sizeof value);
  return value;
}

template <class Value>
void WriteExtra(WindowRecord& record, int index, Value value) {
  std::memcpy(record.extra.data() + index, &value, sizeof value);
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(record->instance);
    // A child answers its parent, a top-level window its owner.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(record->parent ? record->parent : record->owner);
    case GWLP_ID: return record->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_USERDATA: return record->userData;
    default: return InExtra<LONG_PTR>(*record, index) ? ReadExtra<LONG_PTR>(*record, index) : 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  // Read before the switch so the old value is answered even when the write is ignored.
  const LONG_PTR previous = GetWindowLongPtr(window, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is ignored.
      if (value) record->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE: record->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
      // For a top-level window this names its owner, as on Windows.
      if (!(record->style & WS_CHILD)) record->owner = reinterpret_cast<HWND>(value);
      break;
    case GWLP_ID: record->id = value; break;
    case GWL_STYLE: record->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: record->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: record->userData = value; break;
    default:
      // Answers 0 without writing, as for a dead window.
      if (!InExtra<LONG_PTR>(*record, index)) return 0;
      WriteExtra(*record, index, value);
  }
  return previous;
}

LONG GetWindowLong(HWND window, int index) {
  // Offsets are checked against a LONG, so a 4-byte value fits at the end of the extra bytes where
  // a LONG_PTR would not.
  if (index >= 0) {
    const WindowRecord* record = FindWindowRecord(window);
    return record && InExtra<LONG>(*record, index) ? ReadExtra<LONG>(*record, index) : 0;
  }
  // Named fields are read pointer-sized and truncated to LONG.
  return static_cast<LONG>(GetWindowLongPtr(window, index));
}

LONG SetWindowLong(HWND window, int index, LONG value) {
  if (index >= 0) {
    WindowRecord* record = FindWindowRecord(window);
    if (!record || !InExtra<LONG>(*record, index)) return 0;
    const LONG previous = ReadExtra<LONG>(*record, index);
    WriteExtra(*record, index, value);
    return previous;
  }
  return static_cast<LONG>(SetWindowLongPtr(window, index, value));
}

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!FindWindowRecord(window)) return FALSE;
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Cleared first so a window that copies nothing leaves an empty string.
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

namespace qv {

std::string GetWindowTextString(HWND window) {
  const int length = GetWindowTextLength(window);
  if (length <= 0) return {};
  // One byte more for the terminator: a length of 5 gives a 6-byte buffer.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  const int copied = GetWindowText(window, buffer.data(), static_cast<int>(buffer.size()));
  // The copied count may be less than the length, and a negative count gives an empty string.
  return std::string(buffer.data(), static_cast<size_t>(std::max(0, copied)));
}

namespace detail {

std::string* StoredText(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  // A pointer into the record, or null for a dead window.
  return record ? &record->text : nullptr;
}

}  // namespace detail

}  // namespace qv
