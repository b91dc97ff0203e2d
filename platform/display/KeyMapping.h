#pragma once
// Qt's keys as the kernel's virtual keys. Keys that stand for a character only
// (umlauts, punctuation) have no virtual key here: their text is typed instead, so
// the kernel's German layout makes their key and WM_CHAR.

#include <optional>

#include <Qt>

#include "platform/win32/WindowTypes.h"

namespace qv::display {

struct VirtualKey {
  UINT key = 0;
  bool extended = false;  // from the extended block, e.g. the keypad's Enter
};

std::optional<VirtualKey> VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace qv::display
