#pragma once
// Keyboard state and the German keyboard layout. GetKeyState answers the state
// of the input processed so far (0x8000 down, 1 toggled); TranslateMessage posts
// WM_CHAR (WM_SYSCHAR with Alt) for a key that types a character. The key
// VK_PACKET types the 1252 character in bits 16-23 of its lParam.

#include <optional>

#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTypes.h"

SHORT GetKeyState(int key);
SHORT GetAsyncKeyState(int key);
BOOL TranslateMessage(const MSG* msg);

inline constexpr UINT MAPVK_VK_TO_VSC = 0;
inline constexpr UINT MAPVK_VSC_TO_VK = 1;
inline constexpr UINT MAPVK_VK_TO_CHAR = 2;
UINT MapVirtualKey(UINT code, UINT mapType);

namespace qv {

// The key (or mouse button) is down in the input processed so far.
inline bool IsKeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace qv

