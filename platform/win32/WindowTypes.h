/*
 * Declares the handle types as distinct pointer types and converts them to and from 32-bit
 * numbers. It also defines the geometry and message records and the 16-bit packing helpers the
 * window calls share. The records keep the member order of the Windows API.
 */
#pragma once
// Handle types, geometry and message records of the window kernel.
//
// A handle is an opaque pointer type whose value is a number (a window handle is
// the 32-bit (slot << 16) | n of HandleSlots.h); it is never dereferenced, so
// comparisons with nullptr read as they do in code written for Windows.

#include <cstdint>

#include "platform/runtime/WinTypes.h"

// The tags are only declared, never defined, so each handle is its own pointer type and an HWND
// cannot be passed where an HMENU is expected.
struct HWND__;
struct HMENU__;
struct HACCEL__;
struct HDC__;
struct HFONT__;
struct HPEN__;
struct HBRUSH__;
struct HBITMAP__;
struct HRGN__;
struct HICON__;
struct HINSTANCE__;
struct HHOOK__;

using HWND = HWND__*;
using HMENU = HMENU__*;
using HACCEL = HACCEL__*;
using HDC = HDC__*;
using HFONT = HFONT__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;
using HICON = HICON__*;
using HCURSOR = HICON;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HHOOK = HHOOK__*;
using HGDIOBJ = void*;

using ATOM = WORD;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;

namespace qv {

// Keeps the low 32 bits of the pointer, and MakeHandle widens them back:
// MakeHandle<HWND>(0x00010000) read with HandleValue gives 0x00010000 again.
template <class Handle>
inline uint32_t HandleValue(Handle handle) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

template <class Handle>
inline Handle MakeHandle(uint32_t value) {
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(value));
}

}  // namespace qv

struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// 0x00280014 splits into LOWORD 0x0014 (20) and HIWORD 0x0028 (40); MAKELONG(20, 40) builds it
// again.
constexpr WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uintptr_t value) { return static_cast<BYTE>(value & 0xFF); }
constexpr BYTE HIBYTE(uintptr_t value) { return static_cast<BYTE>((value >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return MAKELONG(low, high); }
// An LPARAM of two 16-bit halves; like Windows, the value is the zero-extended 32-bit pair.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return static_cast<LRESULT>(MAKELONG(low, high)); }
// Casting through SHORT sign-extends: a low word of 0xFFFF gives -1 where LOWORD gives 65535, so
// points left of or above a window stay negative.
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<SHORT>(LOWORD(value)); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<SHORT>(HIWORD(value)); }

// Resource names: a number below 0x10000 stands for itself.
inline LPCSTR MAKEINTRESOURCE(uintptr_t id) { return reinterpret_cast<LPCSTR>(id & 0xFFFF); }
inline LPCSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)); }
// Any value below 0x10000 counts, null included; MAKEINTRESOURCE masks its id to 16 bits, so its
// result always counts.
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// The size and position members run cy, cx, y, x, as in the Windows layout.
struct CREATESTRUCT {
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The track sizes are the limits WM_GETMINMAXINFO sets on the size SizeWindowAsUser gives.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

struct WINDOWPLACEMENT {
  // Starts at the size of the record.
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

// Header of every WM_NOTIFY.
struct NMHDR {
  // idFrom is the sending control's id, and code names the notification, which decides the larger
  // record this header begins.
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
using LPNMHDR = NMHDR*;

struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = 0;
  int iCtrlId = 0;
  HANDLE hItemHandle = nullptr;
  DWORD_PTR dwContextId = 0;
  POINT MousePos;
};
// The iContextType values of HELPINFO.
inline constexpr int HELPINFO_WINDOW = 1;
inline constexpr int HELPINFO_MENUITEM = 2;
