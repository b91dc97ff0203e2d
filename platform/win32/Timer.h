#pragma once
// Timers per (window, id), read from the kernel's clock (Clock.h). Setting an id
// again restarts it; a due timer gives one WM_TIMER however late it is retrieved,
// made on retrieval (never queued); KillTimer and destroying the window drop it.

#include <optional>

#include "platform/win32/WindowTypes.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline constexpr UINT USER_TIMER_MINIMUM = 10;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Answers the timer's id (a new one for a timer without window), 0 for a dead window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

