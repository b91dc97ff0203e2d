#pragma once
// Accelerator tables: a key (with Shift, Ctrl, Alt) or a character becomes a
// WM_COMMAND with 1 in the high word of wParam. Tables of the resources are
// registered in code at start-up (RegisterAcceleratorResource) and made by
// LoadAccelerators.

#include <vector>

#include "platform/win32/WindowTypes.h"

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt = 0;
  WORD key = 0;
  WORD cmd = 0;
};

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// Sends the command of a matching entry to the window; answers 1 when one matched.
int TranslateAccelerator(HWND window, HACCEL table, MSG* msg);

namespace qv {
void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> entries);
}  // namespace qv
