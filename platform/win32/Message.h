#pragma once
// Sending, posting and retrieving window messages on the one user-interface thread.
//
// Retrieval order: posted messages, WM_QUIT (once nothing is posted), input,
// WM_PAINT (made while a window has an invalid area, never queued), WM_TIMER
// (made for a due timer, never queued).

#include <functional>
#include <optional>

#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTypes.h"

// PeekMessage
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Calls the window's current procedure; 0 for a dead handle.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts a message for the thread; FALSE for a dead handle.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// FALSE when WM_QUIT was retrieved.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessage(const MSG* msg);
// Waits until a message can be retrieved.
BOOL WaitMessage();
DWORD GetMessageTime();
// The screen position of the cursor when the last message was retrieved.
DWORD GetMessagePos();

namespace qv {

// Waits for input from outside the kernel (the display back end, the automation
// endpoint, a test script) until the deadline on the kernel's clock, or without
// deadline until something arrives; answers false when nothing can arrive.
using MessageWaiter = std::function<bool(std::optional<uint64_t> deadlineMs)>;
void SetMessageWaiter(MessageWaiter waiter);

// Waits until a message can be retrieved or the kernel's clock reaches the deadline,
// through the waiter, so outside input is served meanwhile; false once the deadline has
// passed. A loop that waits in steps between peeks uses it in place of a sleep.
bool WaitMessageUntil(uint64_t deadlineMs);

// Runs at the start of every PeekMessage, before anything is retrieved, and must
// not block: the display back end takes the window system's events there, so a
// loop that sleeps between peeks still repaints and sees a close.
void SetPeekHook(std::function<void()> hook);

}  // namespace qv
