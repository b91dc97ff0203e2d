#pragma once
// Process-local table of registered names: window messages, clipboard formats and
// window class atoms share it, so one name always answers one number in
// 0xC000-0xFFFF. Names compare without regard to case.

#include <string>
#include <string_view>

#include "platform/win32/WindowTypes.h"

namespace qv {

// The number of a name, registering it on first use; 0 for an empty name or a
// full table.
UINT RegisterName(std::string_view name);
// The number of a name already registered, else 0.
UINT FindRegisteredName(std::string_view name);
// The name of a registered number, empty when there is none.
std::string RegisteredName(UINT number);

}  // namespace qv

UINT RegisterWindowMessage(LPCSTR name);
UINT RegisterClipboardFormat(LPCSTR name);
// Copies the name of a registered format; answers its length, 0 when unknown.
int GetClipboardFormatName(UINT format, LPSTR buffer, int size);
