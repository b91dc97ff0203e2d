/*
 * Keeps registered window classes in the kernel's map from atom to a shared record. Register
 * validates a description, takes an atom for the name and copies the fields. Lookups accept a name
 * or an integer atom, the info calls copy the record back out, and the class-long calls read and
 * write it through any window of the class, since that window's record holds the same shared
 * pointer.
 */
#include "platform/win32/WindowClass.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/runtime/CodePage.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

namespace qv::detail {

namespace {

std::map<ATOM, std::shared_ptr<WindowClassRecord>>& Classes() { return TheKernel().classes; }

// Class atoms come from the registered-name table, so a name's atom is its key.
ATOM AtomOf(LPCSTR nameOrAtom, bool registerName) {
  if (!nameOrAtom) return 0;
  // An integer atom passed in the pointer is used as the key directly.
  if (IS_INTRESOURCE(nameOrAtom)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom));
  // Lookups do not register, so searching for a name never adds it.
  return static_cast<ATOM>(registerName ? RegisterName(nameOrAtom) : FindRegisteredName(nameOrAtom));
}

ATOM Register(const WNDCLASSEX& info) {
  // A procedure and a non-empty string name are required; an integer atom cannot be registered.
  if (!info.lpfnWndProc || !info.lpszClassName || IS_INTRESOURCE(info.lpszClassName) || !*info.lpszClassName)
    return 0;
  if (info.cbClsExtra < 0 || info.cbWndExtra < 0) return 0;
  const ATOM atom = AtomOf(info.lpszClassName, true);
  // An atom already in the map means the name is registered, and the call fails.
  if (atom == 0 || Classes().count(atom)) return 0;
  auto record = std::make_shared<WindowClassRecord>();
  record->name = info.lpszClassName;
  record->atom = atom;
  record->style = info.style;
  record->proc = info.lpfnWndProc;
  record->windowExtra = info.cbWndExtra;
  record->instance = info.hInstance;
  record->icon = info.hIcon;
  record->smallIcon = info.hIconSm;
  record->cursor = info.hCursor;
  record->background = info.hbrBackground;
  // A string menu name is copied into the record, while an integer resource id is kept as the
  // pointer; Describe answers whichever one is set.
  if (info.lpszMenuName && !IS_INTRESOURCE(info.lpszMenuName)) {
    record->menuNameText = info.lpszMenuName;
    record->menuName = nullptr;
  } else {
    record->menuName = info.lpszMenuName;
  }
  // Class extra bytes start zeroed.
  record->classExtra.assign(static_cast<size_t>(info.cbClsExtra), 0);
  Classes().emplace(atom, std::move(record));
  return atom;
}

void Describe(const WindowClassRecord& record, WNDCLASSEX& info) {
  info.style = record.style;
  info.lpfnWndProc = record.proc;
  info.cbClsExtra = static_cast<int>(record.classExtra.size());
  info.cbWndExtra = record.windowExtra;
  info.hInstance = record.instance;
  info.hIcon = record.icon;
  info.hCursor = record.cursor;
  info.hbrBackground = record.background;
  info.lpszMenuName = record.menuNameText.empty() ? record.menuName : record.menuNameText.c_str();
  info.lpszClassName = record.name.c_str();
  info.hIconSm = record.smallIcon;
}

}  // namespace

std::shared_ptr<WindowClassRecord> FindWindowClass(LPCSTR nameOrAtom) {
  // An empty string names no class, and null fails too.
  if (!nameOrAtom || (!IS_INTRESOURCE(nameOrAtom) && !*nameOrAtom)) return nullptr;
  auto& classes = Classes();
  auto found = classes.find(AtomOf(nameOrAtom, false));
  return found == classes.end() ? nullptr : found->second;
}

}  // namespace qv::detail

using qv::detail::FindWindowClass;
using qv::detail::FindWindowRecord;

ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
  return windowClass ? qv::detail::Register(*windowClass) : 0;
}

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass) return 0;
  // WNDCLASS has no small icon, so hIconSm stays at its null default.
  WNDCLASSEX info;
  info.style = windowClass->style;
  info.lpfnWndProc = windowClass->lpfnWndProc;
  info.cbClsExtra = windowClass->cbClsExtra;
  info.cbWndExtra = windowClass->cbWndExtra;
  info.hInstance = windowClass->hInstance;
  info.hIcon = windowClass->hIcon;
  info.hCursor = windowClass->hCursor;
  info.hbrBackground = windowClass->hbrBackground;
  info.lpszMenuName = windowClass->lpszMenuName;
  info.lpszClassName = windowClass->lpszClassName;
  return qv::detail::Register(info);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  // The instance is not used; only the name or atom decides.
  auto record = FindWindowClass(className);
  if (!record || qv::detail::ClassInUse(*record)) return FALSE;
  qv::detail::Classes().erase(record->atom);
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, WNDCLASSEX* windowClass) {
  auto record = FindWindowClass(className);
  if (!record || !windowClass) return FALSE;
  qv::detail::Describe(*record, *windowClass);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass) {
  WNDCLASSEX info;
  // Goes through GetClassInfoEx and drops the small icon.
  if (!windowClass || !GetClassInfoEx(instance, className, &info)) return FALSE;
  windowClass->style = info.style;
  windowClass->lpfnWndProc = info.lpfnWndProc;
  windowClass->cbClsExtra = info.cbClsExtra;
  windowClass->cbWndExtra = info.cbWndExtra;
  windowClass->hInstance = info.hInstance;
  windowClass->hIcon = info.hIcon;
  windowClass->hCursor = info.hCursor;
  windowClass->hbrBackground = info.hbrBackground;
  windowClass->lpszMenuName = info.lpszMenuName;
  windowClass->lpszClassName = info.lpszClassName;
  return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
  const auto* record = FindWindowRecord(window);
  if (!record || !buffer || size <= 0) return 0;
  const std::string& name = record->windowClass->name;
  // Truncated to leave room for the terminator: a 6-letter name with size 4 copies 3 letters and
  // answers 3.
  const size_t length = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

namespace {

// Class extra bytes are read and written as LONG_PTR values at byte offsets.
bool InExtra(const std::vector<unsigned char>& bytes, int index) {
  return index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= bytes.size();
}

}  // namespace

ULONG_PTR GetClassLongPtr(HWND window, int index) {
  const auto* record = FindWindowRecord(window);
  if (!record) return 0;
  // The class record is shared by all windows of the class, so any of them reads the same values.
  const qv::detail::WindowClassRecord& cls = *record->windowClass;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(cls.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(cls.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(cls.icon);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(cls.instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(cls.proc);
    case GCL_STYLE: return cls.style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(cls.windowExtra);
    // Answers the byte count of the class extra bytes.
    case GCL_CBCLSEXTRA: return cls.classExtra.size();
    default:
      if (!InExtra(cls.classExtra, index)) return 0;
      LONG_PTR value;
      std::memcpy(&value, cls.classExtra.data() + index, sizeof value);
      return static_cast<ULONG_PTR>(value);
  }
}

ULONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value) {
  auto* record = FindWindowRecord(window);
  if (!record) return 0;
  // Read before writing so the old value is answered.
  const ULONG_PTR previous = GetClassLongPtr(window, index);
  qv::detail::WindowClassRecord& cls = *record->windowClass;
  switch (index) {
    case GCLP_HBRBACKGROUND: cls.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: cls.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: cls.icon = reinterpret_cast<HICON>(value); break;
    // Changes the class only; windows copy the procedure when they are created, so existing
    // windows keep theirs.
    case GCLP_WNDPROC: cls.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: cls.style = static_cast<UINT>(value); break;
    // Indexes not handled above, such as the module or the extra-byte counts, land here; a
    // negative index fails the range check and answers 0 without writing.
    default:
      if (!InExtra(cls.classExtra, index)) return 0;
      std::memcpy(cls.classExtra.data() + index, &value, sizeof value);
  }
  return previous;
}
