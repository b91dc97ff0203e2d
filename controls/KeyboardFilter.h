#pragma once
// The keyboard filter every message of the user-interface thread passes before it is
// translated and dispatched: keypad Enter as Tab (when switched on), Alt+Del as Clear, and
// a plain first F1 press swallowed.

#include "platform/win32/WindowTypes.h"

// The process-wide switch that makes keypad Enter act as Tab (the low byte counts).
void SetEnterActsAsTab(int flag);
// Rewrites the message in place; true when the caller drops it.
bool FilterKeyboardMessage(MSG* msg);
