#pragma once
// Operations that other threads hand to the user-interface thread: each is kept under a
// key that travels as the lParam of the registered message "zanCommand" (wParam -1).

#include <functional>

#include "platform/runtime/WinTypes.h"

// Keeps the operation and answers its key.
LPARAM AddUiRequest(std::function<void()> operation);
// Runs and forgets the operation of the key; false for a key that names none.
bool RunUiRequest(LPARAM key);
