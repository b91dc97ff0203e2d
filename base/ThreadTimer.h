#pragma once
// Timers of the thread (set without a window).

#include "platform/win32/WindowTypes.h"

// Kills the thread timer whose id the holder keeps, unless it is 0, and clears the id.
void KillThreadTimer(UINT_PTR& timerId);
